/*
 * Finds the pair of pages whose join lies under the pointer, and the words shown over that pair.
 * On a sheet it works from the panel grid and how each panel is turned; for pages shown side by
 * side it works from their boxes alone. Both use the same limits on distance, and both answer
 * nothing when no join is near enough.
 */
#include "engine/editor/spread_target.h"

#include <algorithm>
#include <cmath>

#include "engine/i18n/tx.h"

namespace qf::editor {

std::optional<JoinOnSheet> joinOnSheet(const model::Zine& zine, int sheet, int side, double W, double H, double k,
                                       double x, double y) {
  // Written as !(W > 0) so that NaN is refused along with zero and negative sizes.
  if (sheet < 0 || sheet >= static_cast<int>(zine.sheets.size()) || !(W > 0) || !(H > 0)) return std::nullopt;
  if (x < 0 || y < 0 || x > W || y > H) return std::nullopt;
  const model::Sheet& s = zine.sheets[static_cast<size_t>(sheet)];
  if (side < 0 || side >= static_cast<int>(s.sides.size())) return std::nullopt;
  const model::Variant& v = model::sheetVariant(s);
  const int panel = model::cellAt(v, W, H, x, y);
  const int turn = model::quarterTurns(model::panelTurn(s, side, panel)) * 90;
  const model::Rect r = model::panelRect(s, panel, W, H);
  // The join runs across the page's reading direction.
  const bool across = turn % 180 == 0;
  const double size = across ? r.w : r.h;
  // The pointer's place within the panel, from 0 at one edge to 1 at the other.
  const double d = across ? (x - r.x) / r.w : (y - r.y) / r.h;
  // For a panel 100 pixels across with k = 1 the reach is min(22, 14) = 14, so a pointer 10 pixels
  // from the edge counts and one in the middle does not.
  if (std::min(d, 1 - d) * size > std::min(joinPoints * k, joinShare * size)) return std::nullopt;
  const int step = d < 0.5 ? -1 : 1;
  const int col = model::panelColumn(v, panel) + (across ? step : 0);
  const int row = model::panelRow(v, panel) + (across ? 0 : step);
  // The nearer edge is the edge of the sheet, with no panel beyond it.
  if (col < 0 || col >= v.c || row < 0 || row >= v.r) return std::nullopt;
  const int other = row * v.c + col;
  // Neighbours turned differently do not read on from one another, so they form no join.
  if (model::quarterTurns(model::panelTurn(s, side, other)) * 90 != turn) return std::nullopt;
  // Which of the two reads on the left: the step on the sheet turned into the page's directions.
  const double a = -turn * 3.14159265358979323846 / 180;
  const double sx = across ? step : 0, sy = across ? 0 : step;
  // Only the horizontal part of the turned step matters. At 180 degrees a step of +1 becomes -1,
  // so the panel to the right on the sheet reads on the left.
  const bool otherRight = sx * std::cos(a) - sy * std::sin(a) > 0;
  const int left = otherRight ? panel : other, right = otherRight ? other : panel;
  JoinOnSheet j;
  j.pages = {model::PageRef{sheet, side, left}, model::PageRef{sheet, side, right}};
  j.panels = {model::panelRect(s, left, W, H), model::panelRect(s, right, W, H)};
  j.turns = {turn, turn};
  return j;
}

std::optional<std::array<model::PageRef, 2>> joinOfShown(const std::vector<ShownPage>& shown, double x, double y) {
  for (size_t i = 0; i + 1 < shown.size(); ++i) {
    const model::Rect& a = shown[i].box;
    const model::Rect& b = shown[i + 1].box;
    // One point of overlap is tolerated before the next page counts as starting a new row.
    if (b.x < a.right() - 1) continue;  // the second starts on a new row
    if (y < a.y || y > a.bottom() || y < b.y || y > b.bottom()) continue;
    // The reach extends into both pages and the gap between them always counts. For pages 100 wide
    // with edges at 100 and 120 it covers x from 86 to 134.
    const double r = std::min(joinPoints, joinShare * std::min(a.w, b.w));
    if (x >= a.right() - r && x <= b.x + r) return std::array<model::PageRef, 2>{shown[i].page, shown[i + 1].page};
  }
  return std::nullopt;
}

std::string spreadCaption(const model::Zine& zine, const std::array<model::PageRef, 2>& pages) {
  // One filled frame is enough for the warning; a page without a frame counts as empty.
  for (const model::PageRef& p : pages) {
    const model::Frame* f = model::pageFrame(zine, p);
    if (f && !f->empty()) return tx("Replace both frames");
  }
  return tx("Across two pages");
}

}  // namespace qf::editor
