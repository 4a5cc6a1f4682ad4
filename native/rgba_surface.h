#pragma once
// Decoded rows of 8-bit R, G, B, A bytes turned into the ARGB32 surfaces
// native drawing uses, optionally stood upright on the way.
#include <cstdint>

#include "native/png.h"

namespace qf::native {

// `stride` bytes from one row to the next; `premultiplied` when the colour
// bytes already carry the alpha. `orientation` (1 … 8, EXIF and TIFF
// numbering) says how the rows were stored; the surface comes upright, with
// width and height swapped for 5 … 8. Throws qf::Error when the size is not
// above zero or Cairo cannot hold it.
Surface surfaceFromRgba(const std::uint8_t* rgba, int w, int h, long stride, bool premultiplied,
                        int orientation = 1);

}  // namespace qf::native
