#pragma once
// Replacing a whole file so that no reader ever sees half of it: the new
// content goes into a temporary file beside the target, is flushed to the
// disk and renamed over the target in one step.
#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace qf::host {

// Writes the new content into the open file `fd`; answers 0 or an errno.
using FillFile = std::function<int(int fd)>;

struct ReplaceOptions {
  // When set, the target must still have this stamp just before the rename,
  // else the write fails with "QZ_FILE_CHANGED" and the target is untouched.
  std::optional<std::string> expectedStamp;
  // Exact permissions for the new file; unset: rw for everyone less the mask.
  std::optional<mode_t> mode;
  // The path failures name; the target's when empty.
  std::string reportPath;
};

// ".<name>.qz-tmp" beside the target ("file" for a path without a name).
std::filesystem::path tempPathFor(const std::filesystem::path& target);

// Throws FileError. A failure leaves the target as it was and removes the
// temporary file.
void replaceFile(const std::string& target, const FillFile& fill, const ReplaceOptions& options = {});

// Writes all of `size` bytes, retrying short writes; 0 or an errno.
int writeAll(int fd, const char* data, size_t size);

}  // namespace qf::host
