#pragma once
// Which pages the start page's lead card remembers of the zine last worked
// on: the page in view and the spread it belongs to.
#include <optional>
#include <vector>

#include "engine/model/reading_order.h"

namespace qf::library {

// Each page of the remembered spread is drawn this many pixels on its long side.
constexpr double kSpreadPagePx = 320;

// Where the editor stands when the spread is remembered.
struct EditorSpot {
  int sheet = 0, side = 0;
  std::optional<int> panel;    // the selected frame's panel, if one is selected
  std::optional<int> visible;  // in the Spreads and All pages views: the page number nearest the middle
};

// The page number in view: the visible page in the page views, else the
// selected frame's page, else the first page of the sheet side shown;
// nothing when none of these is a page of the zine.
std::optional<int> pageInView(const std::vector<model::Page>& pages, const EditorSpot& spot);

// The pages a spread shows for page n of `count`: page 1 and the last page
// alone, otherwise the even page of the pair (2–3, 4–5, …) and the page after
// it unless that is the last page.
std::vector<int> spreadPages(int n, int count);

}  // namespace qf::library
