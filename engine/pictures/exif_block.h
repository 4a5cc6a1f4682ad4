#pragma once
// Finding the camera data inside a picture file: the start of its TIFF-shaped
// block in a JPEG APP1 segment, a PNG eXIf chunk, a WebP EXIF chunk, a HEIF
// Exif item, or the TIFF file itself.
#include <cstdint>
#include <optional>
#include <span>

namespace qf::pictures {

// The bytes from the block's TIFF header to the end of the place that holds
// it (the segment's file for a JPEG, the chunk or item otherwise); empty when
// the file carries none or is of another kind.
std::span<const std::uint8_t> findExifBlock(std::span<const std::uint8_t> file);

// In a JPEG: the offset of the TIFF header of the first APP1 segment that
// begins "Exif", found by walking the segments up to the first scan. nullopt
// when the file is no JPEG or has none.
std::optional<size_t> jpegExifHeader(std::span<const std::uint8_t> jpeg);

}  // namespace qf::pictures
