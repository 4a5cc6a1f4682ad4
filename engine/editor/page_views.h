#pragma once
// The page views: every page upright as a reader sees it, either as spreads
// (two facing pages a row, the cover alone on the right, the back alone on
// the left) or four across. Points on a shown page are turned back into the
// sheet it prints on, so every tool of the sheet works unchanged there.
#include <optional>
#include <string>
#include <vector>

#include "engine/model/geometry.h"
#include "engine/model/reading_order.h"
#include "engine/model/zine.h"

namespace qf::editor {

enum class PageView { Spreads, All };

// One shown page: where it prints, its caption and its shown size in points.
struct PageCell {
  model::Page page;
  std::string caption;
  double w = 0, h = 0;
};

struct PageRow {
  std::string caption;
  std::vector<std::optional<PageCell>> cells;  // an empty place is nothing
};

// "Cover", "Back" (the last of more than two pages) or "Page {0}".
std::string pageCaption(int number, int pages);

// The rows of a view for an area of areaW × areaH points at a zoom of 0.4 … 3.
std::vector<PageRow> pageRows(const model::Zine& zine, PageView view, double areaW, double areaH, double zoom);

// A point of a page shown shownW points wide, given as its offset from the
// page's centre in screen points, as millimetres on its sheet (`g` is the
// page's panel, `model::pgGeo`).
struct SheetMm {
  double x = 0, y = 0;
};
SheetMm sheetPoint(const model::PanelGeo& g, double shownW, double dx, double dy);

// The reverse, for what the page lays over a shown page (the text editor):
// a point of the sheet in millimetres as its offset from the centre of the
// page shown shownW points wide, in screen points.
struct PageOffset {
  double dx = 0, dy = 0;
};
PageOffset pagePoint(const model::PanelGeo& g, double shownW, double x, double y);

}  // namespace qf::editor
