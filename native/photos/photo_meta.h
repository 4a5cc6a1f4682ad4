#pragma once
// What the library keeps of one photo file, read from its metadata with
// exiv2 without decoding a pixel.
#include <optional>
#include <string>

#include "engine/pictures/exif.h"

namespace qf::native {

struct PhotoMeta {
  double t = 0;                    // date taken, ms since 1970; 0 when the file has none
  std::optional<double> lat, lon;  // both or neither
  int w = 0, h = 0;                // upright, as it is shown
  int orientation = 1;             // EXIF 1 … 8
};

// None when the file is no picture exiv2 can read (damaged, empty, another
// kind). A date or a position that cannot be right (a 31 February, a
// latitude past the pole) is left out rather than guessed.
std::optional<PhotoMeta> readPhotoMeta(const std::string& path, const pictures::LocalTime& local);

}  // namespace qf::native
