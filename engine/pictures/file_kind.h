#pragma once
// What a file given to intake is: by its name's ending (any case) or its
// media type, and, where the bytes are at hand, by their first bytes.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace qf::pictures {

enum class FileKind {
  picture,  // JPEG, PNG, WebP, GIF, AVIF, BMP: kept as read
  heif,     // each image becomes a JPEG photo
  tiff,     // each page becomes a PNG photo
  pdf,      // each page becomes a JPEG photo
  project,  // .zine or .json: opened as a zine, not added
  other,
};

// What the file chooser offers (several files at a time).
constexpr std::string_view chooserAccept = "image/*,.pdf,.tif,.tiff,.heic,.heif";

// The kind adding goes by. The name decides first; the media type only when
// the name says nothing (a HEIF's "image/heic" is not an ordinary picture).
FileKind kindOf(std::string_view name, std::string_view type);

// The name test for pictures (`IMX`): .jpg .jpeg .png .webp .gif .avif .bmp
// .heic .heif .tif .tiff in any case, so HEIF and TIFF files sort and count
// as pictures.
bool isPictureName(std::string_view name);

// True when the name ends in `ending` (with its dot), whatever the case.
bool endsWithNoCase(std::string_view name, std::string_view ending);

// The media type the first bytes show ("image/jpeg", "image/png",
// "image/gif", "image/webp", "image/bmp", "image/avif", "image/heic",
// "image/heif", "image/tiff", "application/pdf"), or empty.
std::string sniffType(std::span<const std::uint8_t> head);

// The kind the first bytes show; `other` when they show none we take.
FileKind sniffKind(std::span<const std::uint8_t> head);

// The media type kept with a photo: what its bytes show, else the type the
// file came with when it is an image type, else "image/jpeg".
std::string photoType(std::span<const std::uint8_t> bytes, std::string_view given);

}  // namespace qf::pictures
