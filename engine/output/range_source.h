#pragma once
// A file read by ranges: the page's blobs, the host's files and the command
// line's files all support it, so a reader can take a few kilobytes of a
// large file without loading it.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace qf::output {

struct RangeSource {
  std::uint64_t size = 0;
  // Up to `length` bytes from `offset`, fewer only at the end of the file;
  // throws qf::Error with the system's reason when the file cannot be read.
  std::function<std::vector<std::uint8_t>(std::uint64_t offset, std::size_t length)> read;
};

// Ranges of bytes already in memory (borrowed: they must outlive the source).
RangeSource memorySource(std::span<const std::uint8_t> bytes);

}  // namespace qf::output
