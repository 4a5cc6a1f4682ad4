#pragma once
// Fit to printer: a side shrunk into the printer's trim box on white paper,
// its edges grown outward into the bleed, and trim marks in the bleed (which
// is cut away).
//
// The side is not resampled from a finished raster: it is drawn again
// through a transform, straight into the box, so it keeps the painter's full
// quality and no second side-sized raster is needed. The bleed is the side's
// outermost band (one pixel of the fitted picture) stretched over each strip
// and corner the same way, which is what stretching the edge pixels gives.
#include <functional>

#include "engine/draw/painter.h"
#include "engine/model/geometry.h"
#include "engine/model/zine.h"

namespace qf::output {

// Draws the whole side onto the painter in side pixels, 0 … W by 0 … H.
using SideDrawer = std::function<void(draw::Painter&)>;

// The trim box in raster pixels for a raster W wide: k = W / pw.
struct FittedArea {
  model::Rect box;  // where the side goes
  double bleed = 0;  // the bleed in pixels
  double k = 0;      // pixels per millimetre
};
FittedArea fittedArea(const model::TrimBox& box, double pw, double W);

// Fills the W × H raster white, draws the side (drawn W × H) into the box,
// then, with a bleed above zero, the stretched edges and the trim marks at
// the trim edges and at the inner panel lines of a c × r grid.
void trimPage(draw::Painter& p, const FittedArea& area, double W, double H, int c, int r, const SideDrawer& side);

// The trim marks alone, each one line stroked white 0.55 mm wide and then
// black 0.22 mm wide.
void trimMarks(draw::Painter& p, const FittedArea& area, int c, int r);

}  // namespace qf::output
