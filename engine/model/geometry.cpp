/*
 * Turns a sheet's millimetre values into panel and frame rectangles, converts points between sheet
 * and page, and works out the printer trim box. Most helpers meet in frameRect: panelRect gives
 * the cell, pageSpacing picks the spacing, sheetSpacing turns it with the panel and pxPerMm scales
 * it. A side or panel index without a cell or frame falls back to turn 0 and an empty frame.
 * printTrim and the settings form of trimLine both read their values through printFit and rely on
 * trimGeo for the box.
 */
#include "engine/model/geometry.h"

#include <algorithm>
#include <cmath>

#include "engine/i18n/tx.h"
#include "engine/model/decimal_text.h"
#include "engine/model/papers.h"

namespace qf::model {

int quarterTurns(double degrees) {
  long k = std::lround(degrees / 90.0);
  // The remainder keeps the sign of k, so 4 is added and reduced again: -90 gives k = -1 and then
  // 3, while 540 gives 6 and then 2.
  return static_cast<int>(((k % 4) + 4) % 4);
}

int panelTurn(const Sheet& sheet, int side, int panel) {
  const Variant& v = sheetVariant(sheet);
  if (side < 0 || side >= static_cast<int>(v.s.size())) return 0;
  const auto& cells = v.s[static_cast<size_t>(side)].cells;
  if (panel < 0 || panel >= static_cast<int>(cells.size())) return 0;
  return cells[static_cast<size_t>(panel)].turn;
}

// The lower bound of 1 avoids a division by zero for a variant without columns.
int panelColumn(const Variant& v, int panel) { return panel % std::max(1, v.c); }
int panelRow(const Variant& v, int panel) { return panel / std::max(1, v.c); }

std::array<double, 4> pageSpacing(const Frame& frame, const Sheet& sheet) {
  if (frame.pp) return *frame.pp;
  double s = frame.pd ? *frame.pd : sheet.pad;
  return {s, s, s, s};
}

std::array<double, 4> sheetSpacing(const std::array<double, 4>& page, double turn) {
  int k = quarterTurns(turn);
  std::array<double, 4> out{};
  // A turn by k quarters brings the page's side j - k to the sheet's side j; adding 4 keeps the
  // index from going negative. With k = 1, {1, 2, 3, 4} becomes {4, 1, 2, 3}.
  for (int j = 0; j < 4; ++j) out[static_cast<size_t>(j)] = page[static_cast<size_t>((j - k + 4) % 4)];
  return out;
}

double frameGap(const Frame& frame, const Sheet& sheet) { return frame.pd ? *frame.pd : sheet.pad; }

double frameCornerMm(const Frame& frame, const Sheet& sheet) { return frame.rc ? *frame.rc : sheet.rc; }

double pxPerMm(const Sheet& sheet, double W) { return sheet.pw > 0 ? W / sheet.pw : 0; }

Rect panelRect(const Sheet& sheet, int panel, double W, double H) {
  const Variant& v = sheetVariant(sheet);
  double cw = W / v.c, ch = H / v.r;
  return {panelColumn(v, panel) * cw, panelRow(v, panel) * ch, cw, ch};
}

namespace {

const Frame* frameOf(const Sheet& sheet, int side, int panel) {
  if (side < 0 || side >= static_cast<int>(sheet.sides.size())) return nullptr;
  const auto& frames = sheet.sides[static_cast<size_t>(side)].frames;
  if (panel < 0 || panel >= static_cast<int>(frames.size())) return nullptr;
  return &frames[static_cast<size_t>(panel)];
}

}  // namespace

Rect frameRect(const Sheet& sheet, int side, int panel, double W, double H) {
  Rect cell = panelRect(sheet, panel, W, H);
  const Frame* f = frameOf(sheet, side, panel);
  // Stands in for a missing frame, so that spacing comes from the sheet's pad.
  static const Frame none;
  auto sp = sheetSpacing(pageSpacing(f ? *f : none, sheet), panelTurn(sheet, side, panel));
  double u = pxPerMm(sheet, W);
  double top = sp[0] * u, right = sp[1] * u, bottom = sp[2] * u, left = sp[3] * u;
  // Spacing wider than the panel would give a negative size, so each direction keeps at least 1
  // pixel.
  return {cell.x + left, cell.y + top, std::max(1.0, cell.w - left - right), std::max(1.0, cell.h - top - bottom)};
}

double frameRadius(const Sheet& sheet, int side, int panel, double W, double H) {
  const Frame* f = frameOf(sheet, side, panel);
  static const Frame none;
  Rect r = frameRect(sheet, side, panel, W, H);
  double mm = frameCornerMm(f ? *f : none, sheet);
  return std::max(0.0, std::min({mm * pxPerMm(sheet, W), r.w / 2, r.h / 2}));
}

int cellAt(const Variant& v, double W, double H, double px, double py) {
  // A side without width or height maps to fraction 0, the first column or row, instead of
  // dividing by zero.
  return cellAtFraction(v, W > 0 ? px / W : 0, H > 0 ? py / H : 0);
}

int cellAtFraction(const Variant& v, double sx, double sy) {
  // The far edge sx = 1 floors to v.c and is pulled back into the last column. The grid needs at
  // least one column and row, because std::clamp requires its low bound not to exceed the high
  // one.
  int col = std::clamp(static_cast<int>(std::floor(sx * v.c)), 0, v.c - 1);
  int row = std::clamp(static_cast<int>(std::floor(sy * v.r)), 0, v.r - 1);
  return row * v.c + col;
}

PagePoint toPg(const Variant& v, int panel, double turn, double sx, double sy) {
  // a and b are fractions within the panel; they are not clamped, so a point outside it gives
  // values below 0 or above 1.
  double a = sx * v.c - panelColumn(v, panel), b = sy * v.r - panelRow(v, panel);
  switch (quarterTurns(turn)) {
    case 2: return {1 - a, 1 - b};
    case 1: return {1 - b, a};
    case 3: return {b, 1 - a};
    default: return {a, b};
  }
}

PagePoint fromPg(const Variant& v, int panel, double turn, double u, double w) {
  double a = u, b = w;
  // Each case solves the matching case of toPg for a and b: there a quarter turn gives {1 - b, a},
  // so here a = w and b = 1 - u. Change the two together.
  switch (quarterTurns(turn)) {
    case 2: a = 1 - u; b = 1 - w; break;
    case 1: a = w; b = 1 - u; break;
    case 3: a = 1 - w; b = u; break;
    default: break;
  }
  return {(a + panelColumn(v, panel)) / v.c, (b + panelRow(v, panel)) / v.r};
}

PanelGeo pgGeo(const Sheet& sheet, int side, int panel) {
  const Variant& v = sheetVariant(sheet);
  double cw = sheet.pw / v.c, ch = sheet.ph / v.r;
  PanelGeo g;
  // Half a cell is added to reach the centre: column 1 of two on a 210 mm wide sheet gives 1.5 *
  // 105 = 157.5.
  g.cx = (panelColumn(v, panel) + 0.5) * cw;
  g.cy = (panelRow(v, panel) + 0.5) * ch;
  int k = quarterTurns(panelTurn(sheet, side, panel));
  g.turn = k * 90;
  g.w = k % 2 ? ch : cw;
  g.h = k % 2 ? cw : ch;
  return g;
}

std::optional<TrimBox> trimGeo(double pw, double ph, const std::array<double, 4>& mg, double bleed) {
  double top = mg[0], right = mg[1], bottom = mg[2], left = mg[3];
  // Bleed comes off both ends, so the extra picture stays inside the margins too: 210 mm without
  // margins and with 1.5 mm of bleed leaves 207.
  double aw = pw - left - right - 2 * bleed, ah = ph - top - bottom - 2 * bleed;
  if (aw <= 10 || ah <= 10) return std::nullopt;
  TrimBox b;
  // The smaller ratio lets both directions fit while keeping the sheet's proportions; the spare
  // room in the other direction is split evenly below.
  b.s = std::min(aw / pw, ah / ph);
  b.w = pw * b.s;
  b.h = ph * b.s;
  b.x = left + bleed + (aw - b.w) / 2;
  b.y = top + bleed + (ah - b.h) / 2;
  b.bleed = bleed;
  return b;
}

namespace {

struct PrintFit {
  bool on = false;
  std::array<double, 4> mg{0, 0, 0, 0};
  double bl = defaultBleed;
};

// Reads the settings leniently: a missing value or one of the wrong type keeps its default. A
// margin list must have exactly four entries to count, but a single entry that is not a number
// only leaves that side at 0.
PrintFit printFit(const nlohmann::json& settings) {
  PrintFit fit;
  if (!settings.is_object()) return fit;
  if (auto on = settings.find("mgOn"); on != settings.end())
    fit.on = on->is_boolean() ? on->get<bool>() : (on->is_number() && on->get<double>() != 0);
  if (auto mg = settings.find("mg"); mg != settings.end() && mg->is_array() && mg->size() == 4) {
    for (size_t k = 0; k < 4; ++k)
      if ((*mg)[k].is_number()) fit.mg[k] = (*mg)[k].get<double>();
  }
  if (auto bl = settings.find("bl"); bl != settings.end() && bl->is_number()) fit.bl = bl->get<double>();
  return fit;
}

}  // namespace

std::optional<TrimBox> printTrim(const nlohmann::json& settings, double pw, double ph) {
  PrintFit fit = printFit(settings);
  if (!fit.on) return std::nullopt;
  return trimGeo(pw, ph, fit.mg, fit.bl);
}

std::string trimLine(const nlohmann::json& settings, const std::string& paper, double pw, double ph) {
  PrintFit fit = printFit(settings);
  return trimLine(fit.on, paper, pw, ph, fit.mg, fit.bl);
}

std::string trimLine(bool on, const std::string& paper, double pw, double ph, const std::array<double, 4>& mg,
                     double bleed) {
  if (!on) return tx("Off: pages print edge to edge; your printer will clip whatever it cannot reach.");
  auto box = trimGeo(pw, ph, mg, bleed);
  if (!box) return tx("Margins are too big for this paper.");
  // Sizes keep their trailing zero, as in "207.0", while the percentage is rounded to a whole
  // number: a scale of 0.9857 reads as 99.
  const std::string w = decimalText(box->w, 1, Zeros::keep), h = decimalText(box->h, 1, Zeros::keep);
  const std::string pc = decimalText(box->s * 100, 0), bl = decimalText(bleed, 2);
  return tx("On: the {0} sheet prints at {1} × {2} mm ({3}%), inside the area your printer can reach. Small black "
            "marks show where to trim; the {4} mm of extra picture past them is cut off. Trim first, then cut and "
            "fold as usual.",
            {paper, w, h, pc, bl});
}

}  // namespace qf::model
