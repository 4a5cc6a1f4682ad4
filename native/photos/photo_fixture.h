#pragma once
// Small real photos for the tests and benchmarks of the library: JPEGs
// encoded here, their camera data written with exiv2.
#include <optional>
#include <string>

#include "engine/pictures/exif.h"

namespace qf::native {

struct FixturePhoto {
  int w = 64, h = 48;
  std::string taken;                 // "YYYY:MM:DD HH:MM:SS", empty for none
  std::optional<double> lat, lon;    // written as GPS degrees, minutes, seconds
  int orientation = 0;               // 0: no tag
  unsigned colour = 0x3366cc;
};

// Wall-clock readings taken as UTC: a local time that reads the same on every machine.
long long utcMs(const pictures::WallClock& clock);

// Writes the photo to `path`. Throws qf::Error when it cannot.
void writeFixturePhoto(const std::string& path, const FixturePhoto& photo);

}  // namespace qf::native
