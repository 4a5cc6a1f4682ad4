/*
 * Decodes the protobuf bytes by hand into a table whose strings all share one buffer. An outer
 * reader hands out the bounds of each record and a second reader takes the fields inside them, so
 * a bad length can't reach past its record. Latitude and longitude are sums carried from record to
 * record, so records must be read in file order.
 */
#include "engine/geo/cities.h"

#include <cmath>
#include <optional>

namespace qf::geo {
namespace {

class Reader {
 public:
  Reader(std::span<const std::uint8_t> bytes, size_t from, size_t to) : bytes_(bytes), pos_(from), end_(to) {}

  bool more() const { return pos_ < end_; }
  size_t pos() const { return pos_; }

  // Seven bits per byte, lowest group first, the high bit meaning that more follow: 0xAC 0x02
  // gives 44 + (2 << 7) = 300. None when the bytes run out or a tenth byte still asks for more.
  std::optional<std::uint64_t> varint() {
    std::uint64_t value = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      if (pos_ >= end_) return std::nullopt;
      const std::uint8_t b = bytes_[pos_++];
      value |= static_cast<std::uint64_t>(b & 0x7f) << shift;
      if (!(b & 0x80)) return value;
    }
    return std::nullopt;
  }

  std::optional<std::int64_t> svarint() {
    auto v = varint();
    if (!v) return std::nullopt;
    // Undoes zigzag: the low bit becomes a mask of all zeros or all ones, so 4 gives 2 and 3 gives
    // -2.
    return static_cast<std::int64_t>((*v >> 1) ^ (~(*v & 1) + 1));
  }

  // The bounds of a length-delimited field, which must lie inside this reader.
  std::optional<std::pair<size_t, size_t>> span() {
    auto n = varint();
    // Compares with what is left instead of adding to pos_, so a huge length can't wrap round.
    if (!n || *n > end_ - pos_) return std::nullopt;
    const size_t from = pos_;
    pos_ += static_cast<size_t>(*n);
    return std::make_pair(from, pos_);
  }

  // Fields nobody reads are stepped over by wire type; an unknown type has no known length, so the
  // next key can't be found and the record fails.
  bool skip(unsigned wire) {
    switch (wire) {
      case 0: return varint().has_value();
      case 1: return skipBytes(8);
      case 2: return span().has_value();
      case 5: return skipBytes(4);
      default: return false;
    }
  }

 private:
  bool skipBytes(size_t n) {
    if (end_ - pos_ < n) return false;
    pos_ += n;
    return true;
  }

  std::span<const std::uint8_t> bytes_;
  size_t pos_, end_;
};

}  // namespace

std::string Cities::country(const City& c) const {
  std::string code;
  for (char ch : c.country)
    if (ch) code += ch;
  return code;
}

Cities readCities(std::span<const std::uint8_t> bytes) {
  Cities out;
  Reader file(bytes, 0, bytes.size());
  std::int64_t lat = 0, lon = 0;  // running sums across records, as the file writes them
  // Keeps offsets, not views, because the buffer moves as it grows.
  auto addText = [&](size_t from, size_t to, std::uint32_t& at, std::uint32_t& len) {
    at = static_cast<std::uint32_t>(out.text.size());
    len = static_cast<std::uint32_t>(to - from);
    out.text.append(reinterpret_cast<const char*>(bytes.data()) + from, to - from);
  };
  while (file.more()) {
    auto record = file.span();
    if (!record) break;
    Reader r(bytes, record->first, record->second);
    const size_t textStart = out.text.size();
    City city;
    bool whole = true;
    while (r.more() && whole) {
      auto key = r.varint();
      if (!key) {
        whole = false;
        break;
      }
      const unsigned field = static_cast<unsigned>(*key >> 3), wire = static_cast<unsigned>(*key & 7);
      if (wire == 2 && (field == 2 || field == 3 || field == 4)) {
        auto s = r.span();
        if (!s) {
          whole = false;
          break;
        }
        if (field == 2) addText(s->first, s->second, city.name, city.nameLen);
        if (field == 4) addText(s->first, s->second, city.alt, city.altLen);
        // Any other length leaves both bytes zero, which country() turns into an empty string.
        if (field == 3 && s->second - s->first == 2) {
          city.country[0] = static_cast<char>(bytes[s->first]);
          city.country[1] = static_cast<char>(bytes[s->first + 1]);
        }
      } else if (wire == 0 && field == 9) {
        auto v = r.varint();
        if (!v) whole = false;
        else city.population = static_cast<std::uint32_t>(std::min<std::uint64_t>(*v, UINT32_MAX));
      } else if (wire == 0 && (field == 10 || field == 11)) {
        auto v = r.svarint();
        if (!v) whole = false;
        else (field == 10 ? lon : lat) += *v;
      } else if (!r.skip(wire)) {
        whole = false;
      }
    }
    // Later positions build on this record's differences, so nothing after it can be placed.
    if (!whole) break;
    const double la = static_cast<double>(lat) / 1e5, lo = static_cast<double>(lon) / 1e5;
    if (city.nameLen == 0 || std::fabs(la) > 90 || std::fabs(lo) > 180) {
      // Takes back the record's strings but not its differences: the next record still counts from
      // this position.
      out.text.resize(textStart);
      continue;
    }
    city.lat = static_cast<float>(la);
    city.lon = static_cast<float>(lo);
    out.list.push_back(city);
  }
  out.list.shrink_to_fit();
  out.text.shrink_to_fit();
  return out;
}

}  // namespace qf::geo
