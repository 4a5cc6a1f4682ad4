/*
 * Reads a photo's date, position, upright size and orientation without decoding it. readPhotoMeta
 * asks exiv2 first and checks each value on its own, so one bad field does not cost the others. If
 * exiv2 throws, only the size declared in the file's header is used, and the caller supplies the
 * time.
 */
#include "native/photos/photo_meta.h"

#include <cmath>
#include <mutex>
#include <vector>

#include "engine/pictures/declared_size.h"
#include "native/files/read_file.h"

// exiv2 0.27 still hands images out in std::auto_ptr.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>

namespace qf::native {
namespace {

// These settings hold for the whole process, so they are made once even when several threads start
// reading together. exiv2 reads HEIF files only with BMFF turned on.
void quietExiv2() {
  static std::once_flag once;
  std::call_once(once, [] {
    // Damaged files are counted, not narrated on the terminal.
    Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
    Exiv2::enableBMFF(true);
  });
}

std::string text(const Exiv2::ExifData& exif, const char* key) {
  auto it = exif.findKey(Exiv2::ExifKey(key));
  return it == exif.end() ? std::string() : it->toString();
}

// Adds up degrees, minutes and seconds: 9, 8 and 0 with "W" give 9 + 8/60 = 9.1333, then -9.1333.
std::optional<double> degrees(const Exiv2::ExifData& exif, const char* key, const char* refKey, double limit) {
  auto it = exif.findKey(Exiv2::ExifKey(key));
  if (it == exif.end() || it->count() < 3) return std::nullopt;
  double value = 0, scale = 1;
  for (long i = 0; i < 3; ++i) {
    const Exiv2::Rational r = it->toRational(i);
    // A fraction over zero has no value, so the whole position is given up.
    if (r.second == 0) return std::nullopt;
    value += static_cast<double>(r.first) / r.second / scale;
    scale *= 60;
  }
  const std::string ref = text(exif, refKey);
  if (ref == "S" || ref == "W") value = -value;
  if (!std::isfinite(value) || std::fabs(value) > limit) return std::nullopt;
  return value;
}

bool realDay(const pictures::WallClock& c) {
  static const int days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month is checked before it is used as an index. February allows 29 here, and the leap year
  // test follows: 2000 has that day, 1900 does not.
  if (c.month < 1 || c.month > 12 || c.day < 1 || c.day > days[c.month - 1]) return false;
  const bool leap = (c.year % 4 == 0 && c.year % 100 != 0) || c.year % 400 == 0;
  if (c.month == 2 && c.day == 29 && !leap) return false;
  // Second 60 is let through for leap seconds.
  return c.hour < 24 && c.minute < 60 && c.second < 61;
}

}  // namespace

std::optional<PhotoMeta> readPhotoMeta(const std::string& path, const pictures::LocalTime& local) {
  quietExiv2();
  try {
    auto image = Exiv2::ImageFactory::open(path, false);
    if (!image.get()) return std::nullopt;
    image->readMetadata();
    PhotoMeta meta;
    meta.w = image->pixelWidth();
    meta.h = image->pixelHeight();
    const Exiv2::ExifData& exif = image->exifData();
    // The moment of taking comes first, the general file date last; a date that is missing or
    // impossible passes the turn to the next key.
    for (const char* key : {"Exif.Photo.DateTimeOriginal", "Exif.Photo.DateTimeDigitized", "Exif.Image.DateTime"}) {
      const auto clock = pictures::exifClock(text(exif, key));
      if (clock && realDay(*clock)) {
        meta.t = static_cast<double>(local(*clock));
        break;
      }
    }
    meta.lat = degrees(exif, "Exif.GPSInfo.GPSLatitude", "Exif.GPSInfo.GPSLatitudeRef", 90);
    meta.lon = degrees(exif, "Exif.GPSInfo.GPSLongitude", "Exif.GPSInfo.GPSLongitudeRef", 180);
    if (!meta.lat || !meta.lon) meta.lat = meta.lon = std::nullopt;
    auto orient = exif.findKey(Exiv2::ExifKey("Exif.Image.Orientation"));
    if (orient != exif.end() && orient->count() > 0) {
      const long o = orient->toLong();
      if (o >= 1 && o <= 8) meta.orientation = static_cast<int>(o);
    }
    // Orientations 5 to 8 turn the picture a quarter, so 64 × 48 is shown as 48 × 64.
    if (meta.orientation >= 5) std::swap(meta.w, meta.h);
    return meta;
  } catch (const std::exception&) {
    // Camera data too damaged to read leaves a picture all the same: its
    // header still gives the size, the file its time.
    std::vector<std::uint8_t> head;
    if (files::readFile(path, head, 1 << 18) != 0) return std::nullopt;
    const auto size = pictures::declaredSize(head);
    // The upper bound of 1048576 also keeps the casts to int in range.
    if (!size || size->w == 0 || size->h == 0 || size->w > 1u << 20 || size->h > 1u << 20) return std::nullopt;
    PhotoMeta meta;
    meta.w = static_cast<int>(size->w);
    meta.h = static_cast<int>(size->h);
    return meta;
  }
}

}  // namespace qf::native

#pragma GCC diagnostic pop
