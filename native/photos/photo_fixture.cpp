/*
 * Writes a plain coloured JPEG with a white corner, plus an Exif date, position and orientation
 * where given. The picture is drawn with Cairo, encoded and saved first; Exiv2 then reopens the
 * saved file and adds the camera data. With nothing to add, the second step is skipped.
 */
#include "native/photos/photo_fixture.h"

#include <cmath>
#include <ctime>
#include <fstream>
#include <vector>

#include "engine/error.h"
#include "native/jpeg_encode.h"
#include "native/png.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>

namespace qf::native {
namespace {

// Degrees, minutes and thousandths of a second as the fractions Exiv2 parses: 48.8584 gives "48/1
// 51/1 30240/1000". The sign is dropped here; the caller keeps it in the N/S or E/W reference.
std::string dms(double degrees) {
  const double a = std::fabs(degrees);
  const int d = static_cast<int>(a);
  const int m = static_cast<int>((a - d) * 60);
  const long s = std::lround(((a - d) * 60 - m) * 60 * 1000);
  return std::to_string(d) + "/1 " + std::to_string(m) + "/1 " + std::to_string(s) + "/1000";
}

}  // namespace

// timegm reads the fields as UTC whatever the system's zone, unlike the mktime in localTimeMs: one
// second past midnight on 1 January 1970 is 1000 everywhere.
long long utcMs(const pictures::WallClock& c) {
  std::tm tm{};
  tm.tm_year = c.year - 1900;
  tm.tm_mon = c.month - 1;
  tm.tm_mday = c.day;
  tm.tm_hour = c.hour;
  tm.tm_min = c.minute;
  tm.tm_sec = c.second;
  return static_cast<long long>(timegm(&tm)) * 1000;
}

void writeFixturePhoto(const std::string& path, const FixturePhoto& photo) {
  Surface s = makeSurface(photo.w, photo.h);
  cairo_t* cr = cairo_create(s.get());
  cairo_set_source_rgb(cr, ((photo.colour >> 16) & 255) / 255.0, ((photo.colour >> 8) & 255) / 255.0,
                       (photo.colour & 255) / 255.0);
  cairo_paint(cr);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_rectangle(cr, 0, 0, photo.w / 4.0, photo.h / 4.0);  // a corner that shows which way is up
  cairo_fill(cr);
  cairo_destroy(cr);
  const std::vector<std::uint8_t> jpeg = encodeJpeg(s.get(), 85);
  {
    // The stream's scope ends before Exiv2 opens the same path, so buffered bytes are flushed and
    // the file is closed by then.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(jpeg.data()), static_cast<std::streamsize>(jpeg.size()));
    if (!out) throw Error("cannot write " + path);
  }
  if (photo.taken.empty() && !photo.lat && photo.orientation == 0) return;
  try {
    Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
    auto image = Exiv2::ImageFactory::open(path, false);
    image->readMetadata();
    Exiv2::ExifData& exif = image->exifData();
    if (!photo.taken.empty()) exif["Exif.Photo.DateTimeOriginal"] = photo.taken;
    if (photo.lat && photo.lon) {
      exif["Exif.GPSInfo.GPSLatitudeRef"] = *photo.lat < 0 ? "S" : "N";
      // Gives the entry an unsigned rational value, which the text from dms() is then parsed into.
      exif["Exif.GPSInfo.GPSLatitude"] = Exiv2::URationalValue();
      exif["Exif.GPSInfo.GPSLatitude"].setValue(dms(*photo.lat));
      exif["Exif.GPSInfo.GPSLongitudeRef"] = *photo.lon < 0 ? "W" : "E";
      exif["Exif.GPSInfo.GPSLongitude"] = Exiv2::URationalValue();
      exif["Exif.GPSInfo.GPSLongitude"].setValue(dms(*photo.lon));
    }
    // Exif stores orientation as an unsigned 16-bit number, and the cast makes Exiv2 pick that
    // type; 0 leaves the tag out.
    if (photo.orientation) exif["Exif.Image.Orientation"] = static_cast<uint16_t>(photo.orientation);
    // Until this call the new entries exist only in memory.
    image->writeMetadata();
  } catch (const std::exception& e) {
    throw Error(std::string("cannot write camera data: ") + e.what());
  }
}

}  // namespace qf::native

#pragma GCC diagnostic pop
