#pragma once
// Camera data (EXIF) of a photo: when it was taken and which way up it was
// stored. Files come from anywhere, so the reader checks every offset, reads
// each directory once and never looks past the bytes it was given.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace qf::pictures {

// What the camera data of one photo says. Texts are as stored, without the
// closing NUL, and at most 64 characters (a date needs 19).
struct ExifInfo {
  int orientation = 1;        // 1 … 8; 1 when absent or out of range
  std::string dateTime;       // IFD0 0x0132: when the file was last changed
  std::string dateOriginal;   // Exif 0x9003: when the picture was taken
  std::string dateDigitized;  // Exif 0x9004: when it was digitised
  int directories = 0;        // image directories in IFD0's chain (the pages of a TIFF)
  bool operator==(const ExifInfo&) const = default;
};

// Reads a TIFF-structured block: the byte order mark ("II" little-endian,
// anything else big-endian), then IFD0's offset at byte 4. A value that does
// not fit the block is left out; nullopt when not even IFD0 can be read.
std::optional<ExifInfo> readExif(std::span<const std::uint8_t> tiff);

// The text the photo's date comes from: the original date, else the digitised
// one, else DateTime (the first that is not empty).
std::string_view dateText(const ExifInfo& info);

// What a camera's clock showed, field by field (month and day from 1).
struct WallClock {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  bool operator==(const WallClock&) const = default;
};

// Milliseconds since 1970 of a wall-clock reading where the user lives:
// cameras write local time, and the time zone is the shell's to know (the
// native program's from the system, the page's from its runtime).
using LocalTime = std::function<long long(const WallClock&)>;

// "YYYY:MM:DD HH:MM:SS" at the start of `text`; nullopt for any other text
// or a year of 1900 or before.
std::optional<WallClock> exifClock(std::string_view text);

// The same read through `local`, in milliseconds since 1970; 0 when the text
// holds no date.
long long exifDateText(std::string_view text, const LocalTime& local);

// The date a photo was taken, from its file's first 262144 bytes: only JPEGs
// carry it for us, only their first Exif segment counts, and any fault in
// that segment gives 0 (unknown) rather than a guess.
long long exifDate(std::span<const std::uint8_t> file, const LocalTime& local);

// How many bytes of a file exifDate looks at, so callers read no more.
constexpr size_t exifDateBytes = 262144;

// The EXIF orientation of a JPEG, TIFF, PNG, WebP or HEIF file, 1 when it has
// none. libheif already turns HEIF pictures by their own transforms, so a
// HEIF decoder must not turn them again by this value.
int exifOrientation(std::span<const std::uint8_t> file);

}  // namespace qf::pictures
