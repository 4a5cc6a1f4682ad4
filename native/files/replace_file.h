#pragma once
// Replacing a whole file so that no reader ever sees half of it: the new
// content goes into a temporary file beside the target (opened without
// following links), is flushed to the disk and renamed over the target in
// one step, and the folder is flushed so the rename lasts. On any failure the
// temporary file is removed and the target is as it was.
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace qf::files {

// Writes the new content into the open file `fd`; answers 0 or an errno.
using FillFile = std::function<int(int fd)>;

struct ReplaceOptions {
  // Exact permissions for the new file; unset: rw for everyone less the mask.
  std::optional<mode_t> mode;
  // False for a file written again soon after (the command line's zine.json
  // after each photo): nothing is flushed, so the file is still whole or not
  // at all when the program dies, though not when the power fails.
  bool flush = true;
  // Runs once the content is written, just before the rename; whatever it
  // throws passes through, after the temporary file is removed.
  std::function<void()> beforeRename;
};

// 0, or the errno of the step that failed. The target's folder must exist.
int replaceFile(const std::string& target, const FillFile& fill, const ReplaceOptions& options = {});

// The same with the bytes at hand.
int replaceFile(const std::string& target, std::span<const std::uint8_t> bytes, const ReplaceOptions& options = {});
int replaceFile(const std::string& target, std::string_view text, const ReplaceOptions& options = {});

// Flushes a folder's entries (a rename into it) to the disk; 0 or an errno.
// A folder that cannot be opened to flush is let be.
int syncFolder(const std::string& dir);

// Writes all of `size` bytes, retrying short writes; 0 or an errno.
int writeAll(int fd, const void* data, std::size_t size);

}  // namespace qf::files
