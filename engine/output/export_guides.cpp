/*
 * Strokes the guides in a fixed order, folds, cuts, then outline, so that a cut along a fold is
 * painted over its dashes. Positions come from dividing the area into the variant's columns and
 * rows, and stroke widths are millimetres times k.
 */
#include "engine/output/export_guides.h"

#include <cstdint>

namespace qf::output {

namespace {

draw::Color grey(double gk, double f) {
  const auto n = static_cast<std::uint8_t>(guideGrey(gk, f));
  return {n, n, n, 255};
}

void strokeRect(draw::Painter& p, double x, double y, double w, double h, const draw::Stroke& s) {
  draw::Path r;
  r.rect(x, y, w, h);
  p.stroke(r, s);
}

}  // namespace

void expGuides(draw::Painter& p, const model::Variant& v, int side, const model::Rect& area, double k,
               const ExportSettings& settings, double rasterW, double rasterH) {
  const double x = area.x, y = area.y, w = area.w, h = area.h;
  const double cw = w / v.c, ch = h / v.r;

  if (settings.gF) {
    const draw::Stroke fold{grey(settings.gk, 0.75), 0.12 * k, {0.6 * k, 0.9 * k}};
    for (int i = 1; i < v.c; ++i) p.line(x + cw * i, y, x + cw * i, y + h, fold);
    for (int j = 1; j < v.r; ++j) p.line(x, y + ch * j, x + w, y + ch * j, fold);
  }

  if (settings.gC && side >= 0 && side < static_cast<int>(v.s.size())) {
    const draw::Stroke cut{grey(settings.gk, 1), 0.15 * k, {}};
    for (const model::Cut& c : v.s[static_cast<size_t>(side)].cuts)
      p.line(x + c.x1 * cw, y + c.y1 * ch, x + c.x2 * cw, y + c.y2 * ch, cut);
  }

  // Half a pixel of slack keeps rounding from passing for a fit: a side 400 wide on a raster of
  // 400.3 still counts as filling it.
  if (settings.mgOn && (w < rasterW - 0.5 || h < rasterH - 0.5)) {
    strokeRect(p, x, y, w, h, {{255, 255, 255, 255}, 0.36 * k, {}});
    strokeRect(p, x, y, w, h, {{0x44, 0x44, 0x44, 255}, 0.14 * k, {}});
  } else if (settings.gO) {
    // Inset by half the stroke width, the outline lies wholly inside the area instead of losing
    // its outer half at the raster's edge.
    const double t = 0.12 * k;
    strokeRect(p, x + t / 2, y + t / 2, w - t, h - t, {grey(settings.gk, 0.8), t, {}});
  }
}

}  // namespace qf::output
