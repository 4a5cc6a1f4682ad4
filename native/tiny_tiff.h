#pragma once
// Tests only: TIFF files small enough to write out in a test, for the cases
// no fixture holds (pages without a size, more pages than are taken).
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

namespace qf::native::testing {

// A little-endian TIFF of uncompressed 1 × 1 RGB pages; a page given a
// width of 0 leaves its width tag out.
inline std::vector<std::uint8_t> tinyTiff(const std::vector<std::pair<int, std::uint32_t>>& pages) {
  std::vector<std::uint8_t> b = {'I', 'I', 42, 0, 8, 0, 0, 0};
  auto put = [&b](std::uint32_t v, int n) {
    for (int i = 0; i < n; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  for (size_t p = 0; p < pages.size(); ++p) {
    const auto [width, rgb] = pages[p];
    struct Entry {
      std::uint16_t tag, type;
      std::uint32_t value;
    };
    std::vector<Entry> entries;
    if (width > 0) entries.push_back({256, 3, static_cast<std::uint32_t>(width)});
    const std::uint32_t start = static_cast<std::uint32_t>(b.size());
    const std::uint32_t dataAt = start + 2 + 10 * 12 + 4;
    for (Entry e : std::initializer_list<Entry>{
             {257, 3, 1}, {258, 3, 8}, {259, 3, 1}, {262, 3, 2}, {273, 4, dataAt}, {277, 3, 3}, {278, 3, 1}, {279, 4, 3}})
      entries.push_back(e);
    while (entries.size() < 10) entries.push_back({284, 3, 1});  // planar configuration, as padding
    put(static_cast<std::uint32_t>(entries.size()), 2);
    for (const Entry& e : entries) {
      put(e.tag, 2);
      put(e.type, 2);
      put(1, 4);
      put(e.value, 4);
    }
    put(p + 1 < pages.size() ? dataAt + 4 : 0, 4);
    put(rgb >> 16 & 255, 1);
    put(rgb >> 8 & 255, 1);
    put(rgb & 255, 1);
    put(0, 1);
  }
  return b;
}

}  // namespace qf::native::testing
