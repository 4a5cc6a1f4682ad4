#pragma once
// PNG pictures decoded row by row with libpng, shrunk while they decode: a
// reduced picture never sets aside the full raster, and a whole one is
// written straight into its surface.
#include <cstdint>
#include <span>

#include "native/png.h"

namespace qf::native {

// The picture as stored (not turned), at least `scale` of its size (whole
// at 1): each pixel the average of a square of the full picture
// (pictures::shrinkFactor). Throws qf::Error with the reason, also for a
// picture whose declared size is over `maxMegapixels`, before a row is read.
Surface decodePng(std::span<const std::uint8_t> bytes, double scale, double maxMegapixels);

}  // namespace qf::native
