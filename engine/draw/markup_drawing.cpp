/*
 * Draws hand-made strokes at three levels. paintInk() finds a panel's markup and sets up its
 * turned, clipped page, inkLayer() puts down the picture and strokes, and paintStroke() draws a
 * single stroke. Points are fractions of the page, so the same markup fits a page of any size.
 */
#include "engine/draw/markup_drawing.h"

#include <algorithm>
#include <numbers>

#include "engine/model/geometry.h"

namespace qf::draw {

namespace {

const Color kInk{0x1E, 0x1A, 0x16, 255};

}  // namespace

void paintStroke(Painter& p, const model::Stroke& s, double a, double b) {
  // Returning here also protects the reads of s.p[0] below.
  if (s.p.empty()) return;
  const double W = s.w * std::min(a, b);
  Stroke style{colorOr(s.c, kInk), W, {}, true};
  // Undoes the alpha or erasing set for this stroke on every way out, including the marker's early
  // return.
  Saved saved(p);
  if (s.k == "erase") p.setErasing(true);
  if (s.k == "marker") {
    // One path, so that where it crosses itself the tone stays even.
    p.setAlpha(0.42);
    Path path;
    path.moveTo(s.p[0][0] * a, s.p[0][1] * b);
    // A lone point gets a segment 0.01 long, which the round line style shows as a dot.
    if (s.p.size() == 1) path.lineTo(s.p[0][0] * a + 0.01, s.p[0][1] * b);
    for (size_t i = 1; i < s.p.size(); ++i) path.lineTo(s.p[i][0] * a, s.p[i][1] * b);
    p.stroke(path, style);
    return;
  }
  if (s.k == "pencil") p.setAlpha(0.7);
  // Each piece takes the pressure of its two ends, so a pen's line swells and thins.
  style.width = W * s.p[0][2];
  const double x0 = s.p[0][0] * a, y0 = s.p[0][1] * b;
  p.stroke(Path().moveTo(x0, y0).lineTo(x0 + 0.01, y0), style);
  for (size_t i = 1; i < s.p.size(); ++i) {
    // With W = 2 and end pressures 1 and 2, the piece is 3 wide.
    style.width = W * (s.p[i - 1][2] + s.p[i][2]) / 2;
    p.stroke(Path().moveTo(s.p[i - 1][0] * a, s.p[i - 1][1] * b).lineTo(s.p[i][0] * a, s.p[i][1] * b), style);
  }
}

void inkLayer(Painter& p, const model::Ink& ink, double a, double b) {
  const bool erases = std::any_of(ink.l.begin(), ink.l.end(), [](const model::Stroke& s) { return s.k == "erase"; });
  if (erases) p.beginLayer();
  if (ink.m && !ink.m->empty()) p.image(ImageRef{*ink.m, ImageSource::Full, {}}, 0, 0, a, b);
  for (const model::Stroke& s : ink.l) paintStroke(p, s, a, b);
  if (erases) p.endLayer();
}

void paintInk(Painter& p, const model::Sheet& sheet, int side, int panel, double W, double H) {
  if (side < 0 || side >= static_cast<int>(sheet.sides.size())) return;
  const auto& inks = sheet.sides[static_cast<size_t>(side)].ink;
  auto it = inks.find(panel);
  if (it == inks.end()) return;
  const model::Rect cell = model::panelRect(sheet, panel, W, H);
  const int turn = model::quarterTurns(model::panelTurn(sheet, side, panel));
  // After an odd number of quarter turns the page's width runs along the panel's height, so the
  // two swap.
  const double a = turn % 2 ? cell.h : cell.w, b = turn % 2 ? cell.w : cell.h;
  Saved saved(p);
  // The page is turned about the panel's centre, then shifted back by half its own size so that
  // its top left corner becomes the origin.
  p.translate(cell.x + cell.w / 2, cell.y + cell.h / 2);
  p.rotate(turn * 90 * std::numbers::pi / 180);
  p.translate(-a / 2, -b / 2);
  p.clip(Path().rect(0, 0, a, b));
  inkLayer(p, it->second, a, b);
}

}  // namespace qf::draw
