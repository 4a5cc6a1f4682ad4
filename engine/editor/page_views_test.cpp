#include "engine/editor/page_views.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/api/test_calls.h"
#include "engine/model/geometry.h"

namespace qf::editor {
namespace {

model::Zine oneSheet(const std::string& fold, int vi = 0) {
  model::Zine z;
  z.sheets.push_back(model::blankSheet("t", fold, vi, "A4", 'l', 0, 0));
  return z;
}

// What a row shows: its caption and the page numbers of its places (0: empty).
std::string shape(const PageRow& r) {
  std::string out = r.caption + ":";
  for (const auto& c : r.cells) out += " " + std::to_string(c ? c->page.n : 0);
  return out;
}

TEST(PageViews, SpreadsPairFacingPagesBetweenCoverAndBack) {
  struct Case {
    const char* fold;
    int vi;
    std::vector<std::string> rows;
  };
  const std::vector<Case> cases = {
      {"french", 0, {"Cover: 0 1", "Pages 2–3: 2 3", "Back: 4 0"}},
      {"mini8", 0, {"Cover: 0 1", "Pages 2–3: 2 3", "Pages 4–5: 4 5", "Pages 6–7: 6 7", "Back: 8 0"}},
      // Seven inner pages: the last inner spread has an empty right place.
      {"map", 1, {"Cover: 0 1", "Pages 2–3: 2 3", "Pages 4–5: 4 5", "Pages 6–7: 6 7", "Page 8: 8 0", "Back: 9 0"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> got;
    for (const PageRow& r : pageRows(oneSheet(c.fold, c.vi), PageView::Spreads, 1000, 800, 1)) got.push_back(shape(r));
    EXPECT_EQ(got, c.rows) << c.fold;
  }
}

TEST(PageViews, SizesFollowTheAreaAndTheZoom) {
  model::Zine z = oneSheet("mini8");
  model::PanelGeo g = model::pgGeo(z.sheets[0], 0, 0);
  // Spreads: half the width left, unless the height is shorter.
  auto spreads = pageRows(z, PageView::Spreads, 2080, 394, 1);
  EXPECT_NEAR(spreads[0].cells[1]->w, 300 * g.w / g.h, 1e-9);
  EXPECT_NEAR(spreads[0].cells[1]->h, 300, 1e-9);
  // All pages: four across with three gaps, in one run of reading order.
  auto all = pageRows(z, PageView::All, 1000, 800, 2);
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].cells.size(), 8u);
  EXPECT_NEAR(all[0].cells[0]->w, (1000 - 80 - 84) / 4.0 * 2, 1e-9);
  EXPECT_EQ(all[0].cells[0]->caption, "Cover");
  EXPECT_EQ(all[0].cells[7]->caption, "Back");
  EXPECT_EQ(all[0].cells[2]->caption, "Page 3");
  // Never smaller than 60 points, however far out it zooms.
  EXPECT_EQ(pageRows(z, PageView::All, 200, 200, 0.01)[0].cells[0]->w, 60);
}

// A point on an upright page lands where that page's own upright fractions
// say, whichever way the page prints.
TEST(PageViews, PagePointsLandOnTheirSheetTurnedAsThePanel) {
  for (const char* fold : {"mini8", "french", "spine"}) {
    model::Zine z = oneSheet(fold);
    const model::Sheet& s = z.sheets[0];
    const model::Variant& v = model::sheetVariant(s);
    bool sawTurned = false;
    for (const model::Page& p : model::zinePages(z)) {
      model::PanelGeo g = model::pgGeo(s, p.si, p.i);
      sawTurned = sawTurned || g.turn != 0;
      const double shownW = 200, shownH = shownW * g.h / g.w;
      for (auto [fx, fy] : {std::pair{0.1, 0.2}, std::pair{0.9, 0.7}, std::pair{0.5, 0.5}}) {
        SheetMm at = sheetPoint(g, shownW, (fx - 0.5) * shownW, (fy - 0.5) * shownH);
        model::PagePoint back = model::toPg(v, p.i, g.turn, at.x / s.pw, at.y / s.ph);
        EXPECT_NEAR(back.x, fx, 1e-9) << fold << " page " << p.n;
        EXPECT_NEAR(back.y, fy, 1e-9) << fold << " page " << p.n;
        // And the sheet's point is laid back over the page where it was taken.
        PageOffset shown = pagePoint(g, shownW, at.x, at.y);
        EXPECT_NEAR(shown.dx, (fx - 0.5) * shownW, 1e-9) << fold << " page " << p.n;
        EXPECT_NEAR(shown.dy, (fy - 0.5) * shownH, 1e-9) << fold << " page " << p.n;
      }
    }
    EXPECT_TRUE(sawTurned) << fold;
  }
}

// A page 100 mm wide shown 200 points wide, centred at (50, 30) mm on its
// sheet: a point 20 points right of its centre and 10 up, for each turn.
TEST(PageViews, SheetPointsGoBackOnTheirPageForEveryTurn) {
  struct Case {
    int turn;
    SheetMm sheet;
  };
  const std::vector<Case> cases = {{0, {60, 25}}, {90, {55, 40}}, {180, {40, 35}}, {270, {45, 20}}};
  for (const Case& c : cases) {
    const model::PanelGeo g{50, 30, c.turn, 100, 70};
    SheetMm at = sheetPoint(g, 200, 20, -10);
    EXPECT_NEAR(at.x, c.sheet.x, 1e-9) << c.turn;
    EXPECT_NEAR(at.y, c.sheet.y, 1e-9) << c.turn;
    PageOffset back = pagePoint(g, 200, c.sheet.x, c.sheet.y);
    EXPECT_NEAR(back.dx, 20, 1e-9) << c.turn;
    EXPECT_NEAR(back.dy, -10, 1e-9) << c.turn;
    // The centre of the panel is the centre of the page, at any scale.
    PageOffset centre = pagePoint(g, 57, 50, 30);
    EXPECT_NEAR(centre.dx, 0, 1e-12) << c.turn;
    EXPECT_NEAR(centre.dy, 0, 1e-12) << c.turn;
  }
}

// Swapping the cover with a page printed upside down keeps both reading
// upright, and one undo takes the swap back whole.
TEST(PageViews, SwapIsOneUndoStep) {
  using testing::act;
  using testing::view;
  Engine e;
  act(e, {{"a", "zine.start"}, {"fold", "mini8"}, {"vi", 0}, {"paper", "A4"}, {"o", "l"}, {"name", "Swap"}});
  act(e, {{"a", "frame.select"}, {"panel", 0}});
  act(e, {{"a", "text.new"}});
  act(e, {{"a", "checkpoint"}});
  const std::string before = view(e, "sig")["sig"];
  const int steps = view(e, "undo")["undo"];
  int withText = 0;
  for (const auto& p : view(e, "pages"))
    if (p["side"] == 0 && p["panel"] == 0) withText = p["number"];
  const int other = withText == 1 ? 3 : 1;
  nlohmann::json answer = act(e, {{"a", "page.swap"}, {"pages", {withText, other}}});
  ASSERT_FALSE(answer.contains("error")) << answer;
  EXPECT_EQ(answer["toast"], withText == 1 ? "Swapped Cover and Page 3"
                                           : "Swapped " + pageCaption(withText, 8) + " and Cover");
  EXPECT_TRUE(view(e, "selection")["selection"].is_null());
  EXPECT_EQ(view(e, "undo")["undo"], steps + 1);
  EXPECT_NE(view(e, "sig")["sig"], before);
  EXPECT_EQ(act(e, {{"a", "page.swap"}, {"pages", {2, 2}}})["error"], "Choose two different pages.");
  EXPECT_EQ(act(e, {{"a", "page.swap"}, {"pages", {1, 9}}})["error"], "No such page.");
  act(e, {{"a", "undo"}});
  EXPECT_EQ(view(e, "sig")["sig"], before);
}

}  // namespace
}  // namespace qf::editor
