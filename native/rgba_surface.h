#pragma once
// Decoded rows of 8-bit R, G, B, A bytes turned into the ARGB32 surfaces
// native drawing uses.
#include <cstdint>

#include "native/png.h"

namespace qf::native {

// `stride` bytes from one row to the next; `premultiplied` when the colour
// bytes already carry the alpha. Throws qf::Error when the size is not
// above zero or Cairo cannot hold it.
Surface surfaceFromRgba(const std::uint8_t* rgba, int w, int h, long stride, bool premultiplied);

}  // namespace qf::native
