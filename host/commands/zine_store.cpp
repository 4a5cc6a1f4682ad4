#include "host/commands/zine_store.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <optional>
#include <system_error>

#include "host/commands/file_error.h"
#include "host/commands/make_folders.h"
#include "native/store_root.h"

namespace qf::host {
namespace {

// realpath(3): nullopt with errno set when it fails.
std::optional<std::filesystem::path> realPath(const std::string& path) {
  char* resolved = realpath(path.c_str(), nullptr);
  if (!resolved) return std::nullopt;
  std::filesystem::path out(resolved);
  std::free(resolved);
  return out;
}

// Component by component, so "/s/Zines-old" is not inside "/s/Zines".
bool strictlyInside(const std::filesystem::path& inner, const std::filesystem::path& root) {
  auto i = inner.begin();
  for (auto r = root.begin(); r != root.end(); ++r, ++i) {
    if (i == inner.end() || *i != *r) return false;
  }
  return i != inner.end();
}

}  // namespace

std::filesystem::path storeRootPath(const AppState& state) {
  if (!state.store.empty()) return state.store;
  return native::defaultStoreRoot();
}

std::filesystem::path storeRoot(const AppState& state) {
  std::filesystem::path root = storeRootPath(state);
  if (int err = makeFolders(root)) failFile(err, root.string());
  return root;
}

void removeFromStore(const AppState& state, const std::string& path) {
  const std::filesystem::path root = storeRoot(state);
  auto realRoot = realPath(root.string());
  if (!realRoot) throw FileError(systemErrorText(errno));
  auto real = realPath(path);
  if (!real) {
    if (errno == ENOENT) return;
    failFile(errno, path);
  }
  if (!strictlyInside(*real, *realRoot)) throw FileError(path + " is not in the zine store");

  // A link is removed itself, never what it leads to: only its folder is
  // resolved, and the link must lie in the store as well as its target.
  std::string named = path;
  while (named.size() > 1 && named.back() == '/') named.pop_back();
  struct stat st{};
  if (lstat(named.c_str(), &st) != 0) failFile(errno, path);
  if (S_ISLNK(st.st_mode)) {
    const std::filesystem::path asGiven(named);
    auto folder = realPath(asGiven.parent_path().empty() ? "." : asGiven.parent_path().string());
    if (!folder) failFile(errno, path);
    const std::filesystem::path link = *folder / asGiven.filename();
    if (!strictlyInside(link, *realRoot)) throw FileError(path + " is not in the zine store");
    if (unlink(link.c_str()) != 0) failFile(errno, path);
    return;
  }

  // The resolved path holds no links, and remove_all never follows the links
  // it meets inside a folder, so nothing outside the store can be reached.
  if (lstat(real->c_str(), &st) != 0) failFile(errno, path);
  if (S_ISDIR(st.st_mode)) {
    std::error_code ec;
    std::filesystem::remove_all(*real, ec);
    if (ec) failFile(ec.value(), path);
  } else if (unlink(real->c_str()) != 0) {
    failFile(errno, path);
  }
}

}  // namespace qf::host
