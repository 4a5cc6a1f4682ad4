/*
 * Serves ranges of a memory buffer as copies, with an empty result for an offset at or past the
 * end.
 */
#include "engine/output/range_source.h"

#include <algorithm>

namespace qf::output {

RangeSource memorySource(std::span<const std::uint8_t> bytes) {
  return {bytes.size(), [bytes](std::uint64_t offset, std::size_t length) {
            if (offset >= bytes.size()) return std::vector<std::uint8_t>();
            // Subtracting after the check above cannot wrap around, whereas offset + length could.
            const std::size_t n = std::min<std::uint64_t>(length, bytes.size() - offset);
            const auto* from = bytes.data() + offset;
            return std::vector<std::uint8_t>(from, from + n);
          }};
}

}  // namespace qf::output
