/*
 * Finds photos that would print too coarsely and texts that lie too close to a cut or to the
 * sheet's edge, and sums both up in one translated line. preflight() walks the requested sheets
 * side by side; for each photo it compares pixel size with printed size, and for each text it
 * builds the turned box and measures its distance to the edges and cuts. The geometry helpers all
 * work in millimetres on the sheet, with y growing downwards. Callers supply the photo and text
 * sizes through functions that may answer that a size is unknown.
 */
#include "engine/output/preflight.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/draw/draw_list.h"
#include "engine/i18n/tx.h"
#include "engine/model/geometry.h"
#include "engine/model/split_frames.h"

namespace qf::output {
namespace {

struct Point {
  double x = 0, y = 0;
};

// Projects p onto the line through a and b and clamps the foot to the segment, so beyond an end
// the distance is taken to that end. A segment of zero length is treated as the point a.
double pointToSegment(Point p, Point a, Point b) {
  const double dx = b.x - a.x, dy = b.y - a.y, len = dx * dx + dy * dy;
  double t = len > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len : 0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// The sign tells on which side of the line from o to a the point b lies; 0 means on the line.
double cross(Point o, Point a, Point b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// True when each segment has its ends on opposite sides of the other. Zero counts as not positive,
// so a mere touch may be missed here; boxToSegment still gets 0 for it from the end point
// distances.
bool segmentsCross(Point a, Point b, Point c, Point d) {
  const double d1 = cross(c, d, a), d2 = cross(c, d, b), d3 = cross(a, b, c), d4 = cross(a, b, d);
  return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0));
}

// A point is outside only if it lies left of one edge and right of another. This works for either
// winding of the corners and counts the border as inside.
bool inside(const std::array<Point, 4>& box, Point p) {
  bool pos = false, neg = false;
  for (size_t i = 0; i < 4; ++i) {
    const double c = cross(box[i], box[(i + 1) % 4], p);
    pos = pos || c > 0;
    neg = neg || c < 0;
  }
  return !(pos && neg);
}

// The distance between a (convex) box and a segment; 0 when they touch.
double boxToSegment(const std::array<Point, 4>& box, Point a, Point b) {
  // A segment wholly within the box crosses none of its edges, so this must be tested separately.
  if (inside(box, a) || inside(box, b)) return 0;
  double best = 1e300;
  for (size_t i = 0; i < 4; ++i) {
    const Point p = box[i], q = box[(i + 1) % 4];
    if (segmentsCross(p, q, a, b)) return 0;
    // Two segments that do not cross are closest at an end point of one of them. The corner q is
    // left out here because the next round takes it as p.
    best = std::min({best, pointToSegment(p, a, b), pointToSegment(a, p, q), pointToSegment(b, p, q)});
  }
  return best;
}

// Corners run in order around the box, as inside() and boxToSegment() need. The text's position is
// its centre, as a fraction of the sheet: a 40 × 5 mm text centred at y = 21 mm and turned by 90
// degrees reaches from y = 1 to y = 41.
std::array<Point, 4> textCorners(const model::Text& t, double pw, double ph, draw::BoxSize box) {
  const double a = t.rot * M_PI / 180, c = std::cos(a), s = std::sin(a);
  const Point centre{t.x * pw, t.y * ph};
  std::array<Point, 4> out;
  const double hx[] = {-1, 1, 1, -1}, hy[] = {-1, -1, 1, 1};
  for (size_t i = 0; i < 4; ++i) {
    const double x = hx[i] * box.w / 2, y = hy[i] * box.h / 2;
    out[i] = {centre.x + x * c - y * s, centre.y + x * s + y * c};
  }
  return out;
}

bool nearEdge(const std::array<Point, 4>& box, const model::Sheet& sheet, const model::Side& cells) {
  // Corners are enough for the trim, since a box comes closest to a straight border at a corner. A
  // corner beyond the sheet gives a negative distance and counts too.
  for (const Point& p : box)
    if (std::min({p.x, sheet.pw - p.x, p.y, sheet.ph - p.y}) < preflightEdgeMm) return true;
  const model::Variant& v = model::sheetVariant(sheet);
  // Cuts are given in grid cells: with four columns on 297 mm, x1 = 1 lies at 74.25 mm.
  const double cw = sheet.pw / v.c, ch = sheet.ph / v.r;
  for (const model::Cut& cut : cells.cuts)
    if (boxToSegment(box, {cut.x1 * cw, cut.y1 * ch}, {cut.x2 * cw, cut.y2 * ch}) < preflightEdgeMm) return true;
  return false;
}

std::string pageLabel(const model::Side& cells, int panel) {
  return panel >= 0 && panel < static_cast<int>(cells.cells.size()) ? cells.cells[static_cast<size_t>(panel)].label
                                                                     : std::string();
}

// The limits 150 dpi and 3 mm are spelled out in these messages, so they must be changed together
// with preflightMinDpi and preflightEdgeMm.
std::string summary(const Preflight& p) {
  if (p.photos.empty() && p.texts.empty()) return tx("Preflight: no problems found.");
  std::string line = tx("Preflight:");
  if (!p.photos.empty())
    line += " " + (p.photos.size() == 1 ? tx("1 photo prints below 150 dpi.")
                                        : tx("{0} photos print below 150 dpi.", {std::to_string(p.photos.size())}));
  if (!p.texts.empty())
    line += " " + (p.texts.size() == 1
                       ? tx("1 text is within 3 mm of a cut or the trim.")
                       : tx("{0} texts are within 3 mm of a cut or the trim.", {std::to_string(p.texts.size())}));
  return line;
}

}  // namespace

Preflight preflight(const model::Zine& zine, const std::vector<int>& sheets, const NaturalSize& natural,
                    const MeasuredText& measured) {
  Preflight out;
  draw::DrawList estimate{draw::TextMeasurer{}};
  for (int si : sheets) {
    if (si < 0 || si >= static_cast<int>(zine.sheets.size())) continue;
    const model::Sheet& sheet = zine.sheets[static_cast<size_t>(si)];
    const model::Variant& v = model::sheetVariant(sheet);
    // Both the variant and the sheet are indexed by side below, so the loop stops at the shorter
    // of the two.
    for (size_t side = 0; side < v.s.size() && side < sheet.sides.size(); ++side) {
      const model::SheetSide& sd = sheet.sides[side];
      const int sideIndex = static_cast<int>(side);
      for (size_t panel = 0; panel < sd.frames.size(); ++panel) {
        for (const model::Leaf& leaf : model::frLeaves(sd.frames[panel])) {
          if (leaf.part->id.empty()) continue;
          const auto px = natural(leaf.part->id);
          // An unknown or empty size gives no finding; the negated comparisons also catch values
          // that are not numbers.
          if (!px || !(px->w > 0) || !(px->h > 0)) continue;
          // Drawn at one unit a millimetre, the part's rectangle is in millimetres.
          const model::Rect r = model::frP(sheet, sideIndex, static_cast<int>(panel), sheet.pw, sheet.ph, leaf.path);
          // The axis with fewer pixels per millimetre sets the scale. For a 74.25 × 105 mm panel
          // and 450 × 675 pixels that is 0.165 mm a pixel, or about 154 dpi; zoom enlarges the
          // pixels in proportion.
          const double mmPerPixel = std::max(r.w / px->w, r.h / px->h) * leaf.part->z;
          if (!(mmPerPixel > 0)) continue;
          const double dpi = 25.4 / mmPerPixel;
          // The exact value is compared and only the reported one is rounded down, so a listed
          // photo shows at most 149.
          if (dpi < preflightMinDpi)
            out.photos.push_back({si, sideIndex, pageLabel(v.s[side], static_cast<int>(panel)),
                                  static_cast<int>(std::floor(dpi))});
        }
      }
      for (size_t ti = 0; ti < sd.texts.size(); ++ti) {
        const model::Text& t = sd.texts[ti];
        if (t.t.find_first_not_of(" \n\t") == std::string::npos) continue;
        auto box = measured(si, sideIndex, static_cast<int>(ti));
        // A missing or zero-width measurement falls back to an estimate at one unit a millimetre,
        // the same scale as measured sizes.
        if (!box || !(box->w > 0)) box = draw::textBoxSize(estimate, t, 1);
        if (nearEdge(textCorners(t, sheet.pw, sheet.ph, *box), sheet, v.s[side]))
          out.texts.push_back({si, sideIndex, static_cast<int>(ti),
                               pageLabel(v.s[side], model::cellAtFraction(v, t.x, t.y))});
      }
    }
  }
  out.line = summary(out);
  return out;
}

// Both lists start as explicit arrays, so an empty one is written as [] and not as null.
nlohmann::json preflightJson(const Preflight& p) {
  nlohmann::json photos = nlohmann::json::array(), texts = nlohmann::json::array();
  for (const LowPhoto& l : p.photos)
    photos.push_back({{"sheet", l.sheet}, {"side", l.side}, {"page", l.page}, {"dpi", l.dpi}});
  for (const TextNearEdge& t : p.texts)
    texts.push_back({{"sheet", t.sheet}, {"side", t.side}, {"text", t.text}, {"page", t.page}});
  return {{"photos", photos}, {"texts", texts}, {"line", p.line}};
}

}  // namespace qf::output
