#pragma once
// The size a picture's header declares, read before anything is decoded, so
// that a few hundred bytes claiming 20000 × 20000 pixels are refused before
// the decoder sets aside their raster.
#include <cstdint>
#include <optional>
#include <span>

namespace qf::pictures {

struct DeclaredSize {
  std::uint64_t w = 0;
  std::uint64_t h = 0;
};

// The width and height a JPEG (its first frame header), PNG (IHDR), WebP
// (VP8, VP8L or VP8X), GIF (logical screen, or any image frame larger) or
// BMP header declares; none when the bytes are none of these or end before
// the size.
std::optional<DeclaredSize> declaredSize(std::span<const std::uint8_t> bytes);

}  // namespace qf::pictures
