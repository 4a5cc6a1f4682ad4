#include "host/commands/make_folders.h"

#include <sys/stat.h>

#include <cerrno>

namespace qf::host {
namespace {

bool isFolder(const std::filesystem::path& dir) {
  struct stat st{};
  return stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

// The folder itself first: only a missing ancestor is worth walking up for,
// and the error then names what is really in the way ("Not a directory"
// below a file).
int makeFolders(const std::filesystem::path& dir) {
  if (dir.empty()) return ENOENT;
  if (mkdir(dir.c_str(), 0777) == 0) return 0;
  int err = errno;
  if (err == ENOENT) {
    const std::filesystem::path parent = dir.parent_path();
    if (parent.empty() || parent == dir) return err;
    if (int up = makeFolders(parent)) return up;
    if (mkdir(dir.c_str(), 0777) == 0) return 0;
    err = errno;
  }
  // Already there (or made by someone else meanwhile) is fine if it is a folder.
  return isFolder(dir) ? 0 : err;
}

}  // namespace qf::host
