// The camera-data readers over any bytes: as a TIFF-structured block, as a
// file's date and as a file's orientation. Nothing may read past the input
// (the sanitizers watch), and the values keep their promised ranges.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/pictures/exif.h"

namespace pic = qf::pictures;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Time zones are the shell's business; any clock does for reading.
  const pic::LocalTime local = [](const pic::WallClock& c) {
    return ((((c.year * 13LL + c.month) * 32 + c.day) * 24 + c.hour) * 60 + c.minute) * 60 + c.second;
  };
  const std::span<const std::uint8_t> bytes(data, size);
  if (const auto info = pic::readExif(bytes)) {
    if (info->orientation < 1 || info->orientation > 8) std::abort();
    for (const auto* text : {&info->dateTime, &info->dateOriginal, &info->dateDigitized})
      if (text->size() > 64) std::abort();
    pic::exifDateText(pic::dateText(*info), local);
  }
  pic::exifDate(bytes, local);
  const int orientation = pic::exifOrientation(bytes);
  if (orientation < 1 || orientation > 8) std::abort();
  return 0;
}
