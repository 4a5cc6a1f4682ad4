#pragma once
// Which folders the photo library covers, and the one test that keeps every
// file it reads or serves inside them.
#include <optional>
#include <string>
#include <vector>

namespace qf::native {

// XDG_PICTURES_DIR when set, else the desktop's user-dirs.dirs, else ~/Pictures.
std::string picturesDir();

// The path with every link and "." or ".." resolved; none when it does not exist.
std::optional<std::string> realPath(const std::string& path);

// True when `real` (a resolved path) is one of `roots` (resolved folders) or
// lies below one of them: "/a/bc" is not inside "/a/b".
bool insideFolders(const std::string& real, const std::vector<std::string>& roots);

// The same for any path: resolved first, so a link or ".." that leads out is refused.
bool resolvesInside(const std::string& path, const std::vector<std::string>& roots);

}  // namespace qf::native
