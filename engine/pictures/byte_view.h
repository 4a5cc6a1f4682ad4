#pragma once
// Reading numbers out of a file's bytes without ever stepping past their end.
// Camera data comes from anywhere; every offset in it is a claim to check, so
// every read here says whether it fit instead of trusting the caller's sums.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace qf::pictures {

class ByteView {
 public:
  ByteView() = default;
  explicit ByteView(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  size_t size() const { return bytes_.size(); }
  std::span<const std::uint8_t> bytes() const { return bytes_; }

  // True when [at, at + count) lies inside; safe against sums that overflow.
  bool has(size_t at, size_t count) const { return at <= bytes_.size() && count <= bytes_.size() - at; }

  std::optional<std::uint8_t> u8(size_t at) const {
    if (!has(at, 1)) return std::nullopt;
    return bytes_[at];
  }
  std::optional<std::uint16_t> u16(size_t at, bool littleEndian) const {
    if (!has(at, 2)) return std::nullopt;
    std::uint16_t a = bytes_[at], b = bytes_[at + 1];
    return static_cast<std::uint16_t>(littleEndian ? (a | b << 8) : (a << 8 | b));
  }
  std::optional<std::uint32_t> u32(size_t at, bool littleEndian) const {
    if (!has(at, 4)) return std::nullopt;
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
      std::uint32_t byte = bytes_[at + (littleEndian ? 3 - i : i)];
      v = v << 8 | byte;
    }
    return v;
  }
  // Big-endian number of 0 to 8 bytes (sizes in ISO media boxes vary).
  std::optional<std::uint64_t> beN(size_t at, size_t width) const {
    if (width > 8 || !has(at, width)) return std::nullopt;
    std::uint64_t v = 0;
    for (size_t i = 0; i < width; ++i) v = v << 8 | bytes_[at + i];
    return v;
  }
  // True when the bytes at `at` spell `text`.
  bool matches(size_t at, std::string_view text) const {
    if (!has(at, text.size())) return false;
    for (size_t i = 0; i < text.size(); ++i)
      if (bytes_[at + i] != static_cast<std::uint8_t>(text[i])) return false;
    return true;
  }
  // The part [at, at + count), or an empty view when it does not fit.
  ByteView sub(size_t at, size_t count) const {
    if (!has(at, count)) return {};
    return ByteView(bytes_.subspan(at, count));
  }
  ByteView from(size_t at) const {
    if (at > bytes_.size()) return {};
    return ByteView(bytes_.subspan(at));
  }

 private:
  std::span<const std::uint8_t> bytes_;
};

}  // namespace qf::pictures
