#pragma once
// The file commands' whole-file replace: the toolkit's safe replace, with the
// page's guard against a file changed meanwhile and failures as FileError.
#include <sys/types.h>

#include <optional>
#include <string>

#include "native/files/replace_file.h"

namespace qf::host {

struct ReplaceOptions {
  // When set, the target must still have this stamp just before the rename,
  // else the write fails with "QZ_FILE_CHANGED" and the target is untouched.
  std::optional<std::string> expectedStamp;
  // Exact permissions for the new file; unset: rw for everyone less the mask.
  std::optional<mode_t> mode;
  // The path failures name; the target's when empty.
  std::string reportPath;
};

// Makes the target's folder when it is missing. Throws FileError. A failure
// leaves the target as it was and removes the temporary file.
void replaceFile(const std::string& target, const files::FillFile& fill, const ReplaceOptions& options = {});

}  // namespace qf::host
