/*
 * Prepares a call to files::replaceFile: makes the parent folders, passes the mode on, and adds a
 * hook that compares stamps when one is expected. The hook stops the replace by throwing, while an
 * error code that comes back is reported under the chosen path.
 */
#include "host/commands/safe_write.h"

#include <sys/stat.h>

#include <filesystem>

#include "host/commands/file_error.h"
#include "host/commands/file_state.h"
#include "host/commands/make_folders.h"

namespace qf::host {
namespace {

bool printableAscii(const std::string& s) {
  for (unsigned char c : s) {
    if ((c < 0x20 || c > 0x7e) && c != '\t') return false;
  }
  return true;
}

}  // namespace

void replaceFile(const std::string& target, const files::FillFile& fill, const ReplaceOptions& options) {
  const std::string& report = options.reportPath.empty() ? target : options.reportPath;
  const std::filesystem::path parent = std::filesystem::path(target).parent_path();
  // Not reported here: writing the temporary file says what went wrong.
  if (!parent.empty()) (void)makeFolders(parent);

  files::ReplaceOptions replace;
  replace.mode = options.mode;
  if (options.expectedStamp) {
    replace.beforeRename = [&] {
      struct stat st{};
      // The order matters: stampOf reads st, which is filled only once stat has succeeded. A
      // target that has vanished therefore counts as changed too.
      if (stat(target.c_str(), &st) != 0 || !printableAscii(*options.expectedStamp) ||
          *options.expectedStamp != stampOf(st))
        throw FileError("QZ_FILE_CHANGED");
    };
  }
  if (int err = files::replaceFile(target, fill, replace)) failFile(err, report);
}

}  // namespace qf::host
