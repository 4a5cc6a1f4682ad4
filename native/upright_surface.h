#pragma once
// Pictures stood upright by their stored orientation (1 … 8, EXIF and TIFF
// numbering alike), as browsers do when they decode, so that native drawing
// and the page see the same photo.
#include "native/png.h"

namespace qf::native {

// The picture turned or mirrored as `orientation` says the rows were
// stored; width and height swap for 5 … 8. Anything else leaves it as it is.
Surface upright(Surface stored, int orientation);

}  // namespace qf::native
