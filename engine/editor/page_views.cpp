/*
 * Lays a zine's pages out in rows of captioned, sized places, and converts points between a shown
 * page and its sheet. The first page's proportions set one width for the whole view, and each cell
 * takes its height from its own panel. The two point functions apply the same quarter turn in
 * opposite directions, so each undoes the other for the same panel and positive widths.
 */
#include "engine/editor/page_views.h"

#include <algorithm>
#include <cmath>

#include "engine/i18n/tx.h"

namespace qf::editor {

namespace {

// Room the area keeps around the pages: its padding, the row captions, the scroll bar.
constexpr double kSideRoom = 24 + 56;
constexpr double kTopRoom = 24 + 70;
constexpr double kAllGap = 28;
constexpr double kMinWidth = 60;

model::PanelGeo geoOf(const model::Zine& zine, const model::Page& p) {
  return model::pgGeo(zine.sheets.at(static_cast<size_t>(p.z)), p.si, p.i);
}

// The page is drawn upright by turning its panel back by its turn, so a page
// offset turned forward by the same angle is the sheet's, and back again.
struct QuarterTurn {
  double c, s;
};
QuarterTurn quarter(int turn) {
  const double t = turn * M_PI / 180;
  // Rounding gives exact 0 and ±1, as the cosine of 90° in floating point is a tiny non-zero
  // number. It only suits multiples of 90.
  return {std::round(std::cos(t)), std::round(std::sin(t))};
}

}  // namespace

std::string pageCaption(int number, int pages) {
  if (number == 1) return tx("Cover");
  if (number == pages && pages > 2) return tx("Back");
  return tx("Page {0}", {std::to_string(number)});
}

std::vector<PageRow> pageRows(const model::Zine& zine, PageView view, double areaW, double areaH, double zoom) {
  std::vector<model::Page> pages = model::zinePages(zine);
  std::vector<PageRow> rows;
  if (pages.empty()) return rows;
  const int n = static_cast<int>(pages.size());
  const model::PanelGeo first = geoOf(zine, pages.front());
  const double aspect = first.w / first.h;
  const double w = std::max(areaW - kSideRoom, 1.0), h = std::max(areaH - kTopRoom, 1.0);
  // An area of 2080 × 394 leaves 2000 × 300, so a page of a spread gets 1000 or 300 times the
  // aspect, whichever is smaller. Four across ignore the height: 1000 leaves (920 − 84) / 4 = 209.
  const double base = view == PageView::Spreads ? std::min(w / 2, h * aspect) : (w - 3 * kAllGap) / 4;
  const double width = std::max(kMinWidth, base * std::clamp(zoom, 0.4, 3.0));

  auto cell = [&](int index) -> std::optional<PageCell> {
    if (index < 0 || index >= n) return std::nullopt;
    const model::Page& p = pages[static_cast<size_t>(index)];
    model::PanelGeo g = geoOf(zine, p);
    return PageCell{p, pageCaption(p.n, n), width, width * g.h / g.w};
  };

  if (view == PageView::All) {
    PageRow row;
    for (int i = 0; i < n; ++i) row.cells.push_back(cell(i));
    rows.push_back(std::move(row));
    return rows;
  }
  rows.push_back({pageCaption(1, n), {std::nullopt, cell(0)}});
  // With nine pages this is 7: pairs start at 1, 3 and 5, and index 7 stands alone.
  const int lastInner = n > 1 ? n - 2 : 0;  // index of the last page before the back
  for (int i = 1; i <= lastInner; i += 2) {
    if (i + 1 <= lastInner) {
      rows.push_back({tx("Pages {0}–{1}", {std::to_string(i + 1), std::to_string(i + 2)}), {cell(i), cell(i + 1)}});
    } else {
      rows.push_back({tx("Page {0}", {std::to_string(i + 1)}), {cell(i), std::nullopt}});
    }
  }
  if (n > 1) rows.push_back({pageCaption(n, n), {cell(n - 1), std::nullopt}});
  return rows;
}

SheetMm sheetPoint(const model::PanelGeo& g, double shownW, double dx, double dy) {
  const double q = shownW > 0 ? g.w / shownW : 0;
  const auto [c, s] = quarter(g.turn);
  return {g.cx + (dx * c - dy * s) * q, g.cy + (dx * s + dy * c) * q};
}

PageOffset pagePoint(const model::PanelGeo& g, double shownW, double x, double y) {
  const double perMm = g.w > 0 ? shownW / g.w : 0;
  const auto [c, s] = quarter(g.turn);
  const double ox = x - g.cx, oy = y - g.cy;
  // This is the transposed rotation of sheetPoint, which is its inverse; change both together.
  return {(ox * c + oy * s) * perMm, (oy * c - ox * s) * perMm};
}

}  // namespace qf::editor
