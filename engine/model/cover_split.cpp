/*
 * Spreads one photo over the front covers of several sheets as a grid. The split's values are
 * first brought into range, and sheets are appended until there are enough covers. Cells are then
 * numbered row by row and given to the front covers in zine order, each with a crop worked out
 * from the size and scale of the whole grid, so the pieces join into one picture. Each piece is
 * marked with its grid and number, and later calls count and clear pieces by that mark.
 */
#include "engine/model/cover_split.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/i18n/tx.h"
#include "engine/model/geometry.h"
#include "engine/model/split_frames.h"

namespace qf::model {

// The result lies from -180 to 180, both ends included: 270 gives -90, 540 gives 180 and -180
// stays.
double normalTurn(double degrees) {
  if (!std::isfinite(degrees)) return 0;
  double t = std::fmod(degrees, 360.0);
  if (t > 180) t -= 360;
  if (t < -180) t += 360;
  return t;
}

CoverSplit clampedSplit(CoverSplit s) {
  s.C = std::clamp(s.C, 1, kMostCoverCells);
  s.R = std::clamp(s.R, 1, kMostCoverCells);
  // Has to run before clamp, because NaN passes through std::clamp unchanged. Infinity becomes the
  // fallback too, not the nearest limit.
  auto finite = [](double v, double fallback) { return std::isfinite(v) ? v : fallback; };
  s.b = std::clamp(finite(s.b, 0), 0.0, kMostCoverSpace);
  s.rd = std::clamp(finite(s.rd, 0), 0.0, kMostCoverRounding);
  s.zm = std::clamp(finite(s.zm, 1), kLeastCoverZoom, kMostCoverZoom);
  s.ox = finite(s.ox, 0);
  s.oy = finite(s.oy, 0);
  s.rt = normalTurn(s.rt);
  return s;
}

// Checks both bounds, so callers can index sides and frames with the result directly. The first
// match wins, by side and then by panel.
std::optional<FrontCover> frontCover(const Sheet& sheet) {
  const Variant& v = sheetVariant(sheet);
  for (size_t side = 0; side < v.s.size() && side < sheet.sides.size(); ++side) {
    const auto& cells = v.s[side].cells;
    for (size_t panel = 0; panel < cells.size(); ++panel)
      if (cells[panel].label == "Front" && panel < sheet.sides[side].frames.size())
        return FrontCover{static_cast<int>(side), static_cast<int>(panel)};
  }
  return std::nullopt;
}

CoverBox coverBox(const Sheet& sheet, const FrontCover& front) {
  PanelGeo g = pgGeo(sheet, front.side, front.panel);
  CoverBox box;
  box.RW = g.w;
  box.RH = g.h;
  box.turn = g.turn / 90;
  box.spacing = pageSpacing(sheet.sides[size_t(front.side)].frames[size_t(front.panel)], sheet);
  return box;
}

// Example at zoom 1: 2 by 2 boxes of 100 by 150 mm make 200 by 300 mm. For a 4000 by 3000 photo K
// is max(0.05, 0.1) = 0.1 mm per pixel, which covers the grid at 25.4 / 0.1 = 254 dpi.
CoverGrid coverGrid(const CoverBox& box, int C, int R, double nw, double nh, double zm) {
  CoverGrid g;
  g.MW = C * box.RW;
  g.MH = R * box.RH;
  if (nw > 0 && nh > 0) g.K = std::max(g.MW / nw, g.MH / nh) * zm;
  g.dpi = g.K > 0 ? 25.4 / g.K : 0;
  return g;
}

CoverSlice coverSlice(const CoverBox& box, const CoverSplit& s, int k, double nw, double nh) {
  const auto& [top, right, bottom, left] = box.spacing;
  const double wf = std::max(1.0, box.RW - left - right), hf = std::max(1.0, box.RH - top - bottom);
  const CoverGrid g = coverGrid(box, s.C, s.R, nw, nh, s.zm);
  const int column = k % s.C, row = k / s.C;
  // Distance from the centre of this piece's area inside the spacing to the photo's centre. With
  // two 100 mm columns and no spacing or offset it is 100 - 50 = 50 for the left piece and 100 -
  // 150 = -50 for the right.
  const double dx = g.MW / 2 + s.ox * g.MW - (column * box.RW + left + wf / 2);
  const double dy = g.MH / 2 + s.oy * g.MH - (row * box.RH + top + hf / 2);
  // A crop's offsets and cover scale are measured along the sheet, so a
  // panel printed a quarter turned reads them across.
  const bool across = box.turn % 2 == 1;
  const double sw = across ? hf : wf, sh = across ? wf : hf;
  CoverSlice out;
  // Divides out the scale at which the photo would just cover this frame alone: with the 2 by 2
  // grid above that is 0.05, so z is 0.1 / 0.05 = 2.
  out.z = g.K / std::max(sw / nw, sh / nh);
  out.x = dx / sw;
  out.y = dy / sh;
  out.r = s.rt;
  return out;
}

std::optional<CoverSlice> mGeo(const Sheet& sheet, const CoverSplit& s, int k, double nw, double nh) {
  auto front = frontCover(sheet);
  if (!front) return std::nullopt;
  return coverSlice(coverBox(sheet, *front), s, k, nw, nh);
}

double fitZoom(const CoverGrid& g, double nw, double nh, double rt) {
  // Written as negated comparisons so that NaN ends here as well.
  if (!(nw > 0) || !(nh > 0) || !(g.MW > 0) || !(g.MH > 0)) return 1;
  const double a = rt * std::numbers::pi / 180, c = std::fabs(std::cos(a)), sn = std::fabs(std::sin(a));
  // The upright box around the turned photo: at 90 degrees 4000 by 3000 becomes 3000 by 4000. Zoom
  // 1 means covering the grid, so unturned on 200 by 300 mm the whole photo fits at 0.05 / 0.1 =
  // 0.5.
  const double bw = nw * c + nh * sn, bh = nw * sn + nh * c;
  return std::min(g.MW / bw, g.MH / bh) / std::max(g.MW / nw, g.MH / nh);
}

int frontCovers(const Zine& zine) {
  return static_cast<int>(
      std::count_if(zine.sheets.begin(), zine.sheets.end(), [](const Sheet& s) { return frontCover(s).has_value(); }));
}

namespace {

Frame& coverFrame(Sheet& sheet, const FrontCover& f) {
  return sheet.sides[size_t(f.side)].frames[size_t(f.panel)];
}

}  // namespace

int applyCoverSplit(Zine& zine, const CoverSplit& split, double nw, double nh) {
  const CoverSplit s = clampedSplit(split);
  const int pieces = s.C * s.R;
  const Sheet like = zine.sheets.at(size_t(std::clamp(zine.sa, 0, int(zine.sheets.size()) - 1)));
  int covers = frontCovers(zine), added = 0;
  // With one front cover and a 2 by 2 grid this appends three sheets, Cover 2 to Cover 4.
  for (; covers < pieces; ++covers, ++added) zine.sheets.push_back(emptyLike(like, tx("Cover ") + std::to_string(covers + 1)));
  int k = 0;
  for (Sheet& sheet : zine.sheets) {
    if (k == pieces) break;
    // mGeo repeats this search on the same sheet, so its result below holds a value.
    auto front = frontCover(sheet);
    if (!front) continue;
    Frame& f = coverFrame(sheet, *front);
    frClear(f);
    f.d = 0;
    f.k = 0.5;
    f.parts.clear();
    f.spExtra = nlohmann::json::object();
    f.pd = s.b;
    f.pp.reset();
    f.rc = s.rd;
    // The slice is measured on the frame as it is spaced now.
    const CoverSlice slice = *mGeo(sheet, s, k, nw, nh);
    f.id = s.id;
    f.x = slice.x;
    f.y = slice.y;
    f.z = slice.z;
    f.r = slice.r;
    f.mo = CoverPiece{s.C, s.R, k};
    ++k;
  }
  return added;
}

int markedCovers(const Zine& zine) {
  return static_cast<int>(std::count_if(zine.sheets.begin(), zine.sheets.end(), [](const Sheet& s) {
    auto front = frontCover(s);
    return front && s.sides[size_t(front->side)].frames[size_t(front->panel)].mo.has_value();
  }));
}

// Clears the marked frames but removes no sheet: those appended by applyCoverSplit stay in the
// zine.
int clearCoverSplit(Zine& zine) {
  int n = 0;
  for (Sheet& sheet : zine.sheets) {
    auto front = frontCover(sheet);
    if (!front || !coverFrame(sheet, *front).mo) continue;
    frClear(coverFrame(sheet, *front));
    ++n;
  }
  return n;
}

}  // namespace qf::model
