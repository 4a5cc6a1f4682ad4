#include "native/files/whole_folder.h"

#include "native/files/replace_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace qf::files {
namespace fs = std::filesystem;

int makeWholeFolder(const std::string& target, const std::function<int(const std::string& staging)>& fill) {
  fs::path path(target);
  while (path.has_parent_path() && path.filename().empty()) path = path.parent_path();  // "a/b/" is "a/b"
  const fs::path parent = path.parent_path();
  std::error_code ec;
  if (!parent.empty()) fs::create_directories(parent, ec);
  if (ec) return ec.value();

  std::string staging = (parent / ("." + path.filename().string() + ".XXXXXX")).string();
  if (!mkdtemp(staging.data())) return errno;
  // mkdtemp makes the folder for its owner alone; the finished one gets what
  // any new folder would. (Reading the mask sets it for a moment: the command
  // line runs one thread.)
  const mode_t mask = umask(0);
  umask(mask);
  int err = chmod(staging.c_str(), 0777 & ~mask) != 0 ? errno : 0;
  try {
    if (!err) err = fill(staging);
  } catch (...) {
    fs::remove_all(staging, ec);
    throw;
  }
  if (!err && rename(staging.c_str(), path.c_str()) != 0) err = errno;
  if (err) {
    fs::remove_all(staging, ec);
    return err;
  }
  return syncFolder(parent.string());
}

}  // namespace qf::files
