/*
 * Draws the fold lines of a panel grid and then one side's cuts, which therefore lie on top where
 * the two coincide.
 */
#include "engine/draw/guides.h"

#include <string>

#include "engine/error.h"

namespace qf::draw {

void guides(Painter& p, const model::Variant& v, int side, double W, double H, double lineWidth,
            Color cut) {
  if (side < 0 || side >= static_cast<int>(v.s.size()))
    throw Error("no side " + std::to_string(side) + " in this fold");
  const double cw = W / v.c, rh = H / v.r;
  const Stroke fold{Color{0x99, 0x99, 0x99, 255}, lineWidth, {4 * lineWidth, 3 * lineWidth}};
  for (int i = 1; i < v.c; ++i) p.line(i * cw, 0, i * cw, H, fold);
  for (int j = 1; j < v.r; ++j) p.line(0, j * rh, W, j * rh, fold);
  const Stroke cutLine{cut, 2.2 * lineWidth, {}};
  // Cut ends are in panel units: with 4 columns over 180, an x of 1 lands at 45.
  for (const model::Cut& c : v.s[side].cuts) p.line(c.x1 * cw, c.y1 * rh, c.x2 * cw, c.y2 * rh, cutLine);
}

}  // namespace qf::draw
