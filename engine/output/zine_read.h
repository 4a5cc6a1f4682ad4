#pragma once
// Reading a project file back. The quick way reads only ranges: the first
// 4096 bytes hold the manifest's stream head (one more range gives its
// data), and each photo is read at its object's offset from the
// cross-reference table. Files that other PDF programs re-saved (deflated
// streams, indirect lengths, renumbered objects, object and cross-reference
// streams, incremental updates) are read whole and their streams found by
// scanning, the k-th photo stream in file order for the k-th Pictures entry.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/output/range_source.h"

namespace qf::output {

// How much of the file the manifest's stream head is looked for in.
inline constexpr std::size_t zineHeadBytes = 4096;

struct ZineContents {
  nlohmann::json manifest;
  // With `full`, each Pictures entry's bytes, in `bank` order.
  std::vector<std::vector<std::uint8_t>> photos;
};

// Throws qf::Error with the reason to show after "Could not open project: ".
ZineContents zineRead(const RangeSource& file, bool full);

// A stream whose dictionary names `/Type/<type>`, as found by the scan.
struct StreamHead {
  std::size_t dict = 0;                 // offset of its "<<"
  std::size_t data = 0;                 // offset of its first data byte
  std::optional<std::uint64_t> length;  // none when indirect or missing
  enum class Filter { none, flate, other } filter = Filter::none;
  bool plain() const { return length && filter == Filter::none; }
};
// Every such stream in `text`, in order.
std::vector<StreamHead> findStreams(std::string_view text, std::string_view type);

}  // namespace qf::output
