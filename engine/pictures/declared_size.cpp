/*
 * Finds a picture's declared width and height without decoding its pixels. declaredSize tells the
 * format by its signature and hands a bounds-checked view to that format's reader; JPEG and GIF
 * are walked block by block, while the others read fixed positions. Readers dereference an
 * optional only once a range check or a test of the optional has shown that the bytes are there.
 */
#include "engine/pictures/declared_size.h"

#include <algorithm>
#include <cstdlib>

#include "engine/pictures/byte_view.h"

namespace qf::pictures {

namespace {

std::optional<DeclaredSize> jpegSize(const ByteView& b) {
  // Starts past the two-byte start-of-image marker; from then on at should stand on the 0xFF that
  // opens a marker.
  size_t at = 2;
  while (b.has(at, 4)) {
    if (*b.u8(at) != 0xFF) return std::nullopt;
    const std::uint8_t marker = *b.u8(at + 1);
    // Fill bytes and markers that carry no length.
    if (marker == 0xFF) {
      ++at;
      continue;
    }
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
      at += 2;
      continue;
    }
    const std::uint16_t length = *b.u16(at + 2, false);
    // The length counts its own two bytes, so less than 2 is impossible. It leaves out the marker,
    // so a length of 16 moves at on by 18.
    if (length < 2) return std::nullopt;
    // Every start-of-frame marker but the three that share its range.
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      // Marker, length and one byte of sample precision take five bytes; height comes before
      // width.
      auto h = b.u16(at + 5, false), w = b.u16(at + 7, false);
      if (!h || !w) return std::nullopt;
      return DeclaredSize{*w, *h};
    }
    if (marker == 0xDA || marker == 0xD9) return std::nullopt;  // image data before any frame header
    at += 2 + static_cast<size_t>(length);
  }
  return std::nullopt;
}

std::optional<DeclaredSize> pngSize(const ByteView& b) {
  // The signature takes 8 bytes and the chunk length 4, which puts the chunk type at 12 and the
  // width at 16.
  if (!b.matches(12, "IHDR")) return std::nullopt;
  auto w = b.u32(16, false), h = b.u32(20, false);
  if (!w || !h) return std::nullopt;
  return DeclaredSize{*w, *h};
}

std::optional<DeclaredSize> webpSize(const ByteView& b) {
  if (b.matches(12, "VP8X")) {
    // Canvas width and height less one, 24 bits each, little endian.
    if (!b.has(24, 6)) return std::nullopt;
    auto le24 = [&](size_t at) {
      return std::uint64_t{*b.u8(at)} | std::uint64_t{*b.u8(at + 1)} << 8 | std::uint64_t{*b.u8(at + 2)} << 16;
    };
    return DeclaredSize{le24(24) + 1, le24(27) + 1};
  }
  if (b.matches(12, "VP8L")) {
    if (!b.has(21, 4) || *b.u8(20) != 0x2F) return std::nullopt;
    const std::uint32_t bits = *b.u32(21, true);
    // Two 14-bit fields, each stored less one, width in the lower bits: all ones means 16383 + 1 =
    // 16384.
    return DeclaredSize{(bits & 0x3FFF) + 1u, ((bits >> 14) & 0x3FFF) + 1u};
  }
  if (b.matches(12, "VP8 ")) {
    if (!b.has(26, 4) || *b.u8(23) != 0x9D || *b.u8(24) != 0x01 || *b.u8(25) != 0x2A) return std::nullopt;
    // The top two bits of each field are a scaling hint and not part of the size.
    return DeclaredSize{*b.u16(26, true) & 0x3FFFu, *b.u16(28, true) & 0x3FFFu};
  }
  return std::nullopt;
}

// The logical screen, or the largest image frame when one reaches beyond it
// (decoders size their raster to hold every frame).
std::optional<DeclaredSize> gifSize(const ByteView& b) {
  auto sw = b.u16(6, true), sh = b.u16(8, true);
  auto flags = b.u8(10);
  if (!sw || !sh || !flags) return std::nullopt;
  DeclaredSize size{*sw, *sh};
  size_t at = 13;
  // Skips the global colour table, 3 bytes for each of 2^(n+1) colours: n = 7 gives 3 << 8 = 768
  // bytes.
  if (*flags & 0x80) at += 3u << ((*flags & 7) + 1);
  while (b.has(at, 1)) {
    const std::uint8_t block = *b.u8(at);
    if (block == 0x3B) break;
    if (block == 0x21) {
      // Past the introducer and label come sub-blocks, each a length byte and that many bytes, up
      // to one of length zero.
      at += 2;
      while (auto n = b.u8(at)) {
        at += 1 + *n;
        if (*n == 0) break;
      }
      continue;
    }
    // An unknown or cut-off block ends the walk, but the size gathered so far is still returned.
    if (block != 0x2C || !b.has(at, 10)) break;
    const std::uint64_t right = std::uint64_t{*b.u16(at + 1, true)} + *b.u16(at + 5, true);
    const std::uint64_t bottom = std::uint64_t{*b.u16(at + 3, true)} + *b.u16(at + 7, true);
    size.w = std::max(size.w, right);
    size.h = std::max(size.h, bottom);
    const std::uint8_t local = *b.u8(at + 9);
    at += 10;
    if (local & 0x80) at += 3u << ((local & 7) + 1);
    at += 1;  // the LZW code size
    while (auto n = b.u8(at)) {
      at += 1 + *n;
      if (*n == 0) break;
    }
  }
  return size;
}

std::optional<DeclaredSize> bmpSize(const ByteView& b) {
  auto header = b.u32(14, true);
  if (!header) return std::nullopt;
  // A header length of 12 marks the old form with 16-bit sides; any other length is read as having
  // 32-bit ones.
  if (*header == 12) {
    auto w = b.u16(18, true), h = b.u16(20, true);
    if (!w || !h) return std::nullopt;
    return DeclaredSize{*w, *h};
  }
  auto w = b.u32(18, true), h = b.u32(22, true);
  if (!w || !h) return std::nullopt;
  // Heights are negative for pictures stored top down.
  const auto sw = static_cast<std::int32_t>(*w), sh = static_cast<std::int32_t>(*h);
  // llabs works in 64 bits, so even −2147483648 has a positive counterpart.
  return DeclaredSize{static_cast<std::uint64_t>(std::llabs(sw)), static_cast<std::uint64_t>(std::llabs(sh))};
}

}  // namespace

std::optional<DeclaredSize> declaredSize(std::span<const std::uint8_t> bytes) {
  const ByteView b(bytes);
  if (b.has(0, 3) && *b.u8(0) == 0xFF && *b.u8(1) == 0xD8 && *b.u8(2) == 0xFF) return jpegSize(b);
  if (b.matches(0, "\x89PNG\r\n\x1a\n")) return pngSize(b);
  if (b.matches(0, "RIFF") && b.matches(8, "WEBP")) return webpSize(b);
  if (b.matches(0, "GIF87a") || b.matches(0, "GIF89a")) return gifSize(b);
  if (b.matches(0, "BM")) return bmpSize(b);
  return std::nullopt;
}

}  // namespace qf::pictures
