#pragma once
// How large one picture may be once decoded. A few hundred bytes can declare
// 20000 × 20000 pixels, 1.6 GB of raster: every decoder reads the declared
// size first and refuses what is over the limit before it decodes a pixel.
#include <cstdint>

namespace qf::pictures {

// The setting `mpx`'s default, in megapixels: a 200-megapixel panorama still
// comes in.
constexpr double defaultMaxMegapixels = 250;

// Throws qf::Error when a w × h picture does not fit within `megapixels`,
// saying "the picture is 20000 × 20000 pixels (400 megapixels), more than the
// 250 megapixels allowed".
void checkPictureSize(std::uint64_t w, std::uint64_t h, double megapixels);

}  // namespace qf::pictures
