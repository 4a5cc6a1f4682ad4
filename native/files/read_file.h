#pragma once
// Reading a whole file into memory, as every part that takes a file at once
// (a manifest, a photo, a font, a small system file) does.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace qf::files {

// 0 with the file's bytes in `bytes`, or the errno of the step that failed
// (EISDIR for a folder). Reads until the end rather than trusting the size
// the system reports, which is 0 for the files under /proc and /sys; with
// `limit`, no more than that many bytes are read.
int readFile(const std::string& path, std::vector<std::uint8_t>& bytes,
             std::size_t limit = std::numeric_limits<std::size_t>::max());

// The same into text, for callers that read it as such.
int readFileText(const std::string& path, std::string& text,
                 std::size_t limit = std::numeric_limits<std::size_t>::max());

}  // namespace qf::files
