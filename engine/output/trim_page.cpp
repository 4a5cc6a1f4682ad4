#include "engine/output/trim_page.h"

namespace qf::output {

FittedArea fittedArea(const model::TrimBox& box, double pw, double W) {
  FittedArea a;
  a.k = W / pw;
  a.box = {box.x * a.k, box.y * a.k, box.w * a.k, box.h * a.k};
  a.bleed = box.bleed * a.k;
  return a;
}

namespace {

// Draws the side clipped to `clip`, with the side's origin at (tx, ty) and
// scaled by (sx, sy).
void sideInto(draw::Painter& p, const model::Rect& clip, double tx, double ty, double sx, double sy,
              const SideDrawer& side) {
  draw::Saved saved(p);
  draw::Path r;
  r.rect(clip.x, clip.y, clip.w, clip.h);
  p.clip(r);
  p.translate(tx, ty);
  p.scale(sx, sy);
  side(p);
}

void mark(draw::Painter& p, double x1, double y1, double x2, double y2, double k) {
  p.line(x1, y1, x2, y2, {{255, 255, 255, 255}, 0.55 * k, {}});
  p.line(x1, y1, x2, y2, {{0, 0, 0, 255}, 0.22 * k, {}});
}

}  // namespace

void trimPage(draw::Painter& p, const FittedArea& area, double W, double H, int c, int r, const SideDrawer& side) {
  p.fillRect(0, 0, W, H, {255, 255, 255, 255});
  const double X = area.box.x, Y = area.box.y, w = area.box.w, h = area.box.h;
  const double sx = w / W, sy = h / H;
  sideInto(p, area.box, X, Y, sx, sy, side);

  const double b = area.bleed;
  if (!(b > 0)) return;
  // A strip b wide shows the side's outermost band one fitted pixel deep,
  // so along its depth the side is scaled b times more.
  const double top = Y - b, bottom = Y + h - b * (h - 1);
  const double left = X - b, right = X + w - b * (w - 1);
  sideInto(p, {X, Y - b, w, b}, X, top, sx, b * sy, side);
  sideInto(p, {X, Y + h, w, b}, X, bottom, sx, b * sy, side);
  sideInto(p, {X - b, Y, b, h}, left, Y, b * sx, sy, side);
  sideInto(p, {X + w, Y, b, h}, right, Y, b * sx, sy, side);
  sideInto(p, {X - b, Y - b, b, b}, left, top, b * sx, b * sy, side);
  sideInto(p, {X + w, Y - b, b, b}, right, top, b * sx, b * sy, side);
  sideInto(p, {X - b, Y + h, b, b}, left, bottom, b * sx, b * sy, side);
  sideInto(p, {X + w, Y + h, b, b}, right, bottom, b * sx, b * sy, side);

  trimMarks(p, area, c, r);
}

void trimMarks(draw::Painter& p, const FittedArea& area, int c, int r) {
  const double X = area.box.x, Y = area.box.y, w = area.box.w, h = area.box.h;
  const double b = area.bleed, k = area.k;
  if (!(b > 0)) return;
  // Left and right trim edges, above and below the box.
  for (double x : {X, X + w}) {
    mark(p, x, Y - b, x, Y, k);
    mark(p, x, Y + h, x, Y + h + b, k);
  }
  // Top and bottom trim edges, across the left and right bleed strips.
  for (double y : {Y, Y + h}) {
    mark(p, X - b, y, X, y, k);
    mark(p, X + w, y, X + w + b, y, k);
  }
  // Inner panel lines get shorter marks, outward from both ends.
  const double m = 0.6 * b;
  for (int i = 1; i < c; ++i) {
    const double x = X + w * i / c;
    mark(p, x, Y, x, Y - m, k);
    mark(p, x, Y + h, x, Y + h + m, k);
  }
  for (int j = 1; j < r; ++j) {
    const double y = Y + h * j / r;
    mark(p, X, y, X - m, y, k);
    mark(p, X + w, y, X + w + m, y, k);
  }
}

}  // namespace qf::output
