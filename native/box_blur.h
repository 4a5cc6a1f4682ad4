#pragma once
// The blur under soft shadows: three box passes each way on an A8 mask,
// close to a Gaussian (as Canvas 2D's shadowBlur), in whole bytes so that
// every build gives the same pixels.
#include <cairo.h>

namespace qf::native {

// Blurs `mask` (an A8 image surface) in place with deviation `sigma` pixels;
// below half a pixel it is left as it is.
void blurA8(cairo_surface_t* mask, double sigma);

}  // namespace qf::native
