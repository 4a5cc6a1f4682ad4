#pragma once
// The guides printed on an exported side, over the area the side occupies
// (the fitted box when it was fitted to the printer, else the whole raster):
// dashed fold lines when asked, the side's cut lines, then the outline. All
// are butt-ended; their greys follow the darkness setting.
#include "engine/draw/painter.h"
#include "engine/model/geometry.h"
#include "engine/model/zine.h"
#include "engine/output/export_settings.h"

namespace qf::output {

// `area` in raster pixels, k pixels per millimetre; the raster is rasterW ×
// rasterH. The outline turns into the trim line (white under #444) when the
// side was fitted and so is smaller than the raster.
void expGuides(draw::Painter& p, const model::Variant& v, int side, const model::Rect& area, double k,
               const ExportSettings& settings, double rasterW, double rasterH);

}  // namespace qf::output
