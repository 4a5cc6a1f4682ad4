#include "engine/editor/spread_target.h"

#include <gtest/gtest.h>

namespace qf::editor {
namespace {

using model::PageRef;

// An eight-page mini drawn 400 × 283 pixels: 100 pixels a panel across, its
// top row (pages 5, 4, 3, 2) printed upside down.
model::Zine mini() {
  model::Zine z;
  z.sheets.push_back(model::blankSheet("t", "mini8", 0, "A4", 'l', 0, 0));
  return z;
}
constexpr double W = 400, H = 400 * 210.0 / 297;

TEST(SpreadTarget, OnASheetTheJoinPairsPagesAsTheyRead) {
  struct Case {
    const char* what;
    double x, y;
    std::optional<std::array<int, 2>> panels;  // left page first
  };
  const double top = H / 4, bottom = 3 * H / 4;
  for (const Case& c : {
           Case{"upside down: the sheet's right panel reads first", 305, top, std::array<int, 2>{3, 2}},
           Case{"the same join from the other side", 290, top, std::array<int, 2>{3, 2}},
           Case{"upright: left to right", 110, bottom, std::array<int, 2>{4, 5}},
           Case{"the middle of a page", 150, bottom, std::nullopt},
           Case{"the sheet's outer edge", 3, bottom, std::nullopt},
           Case{"between the two rows", 150, H / 2 - 1, std::nullopt},
       }) {
    SCOPED_TRACE(c.what);
    auto j = joinOnSheet(mini(), 0, 0, W, H, 1, c.x, c.y);
    ASSERT_EQ(j.has_value(), c.panels.has_value());
    if (!j) continue;
    EXPECT_EQ(j->pages[0], (PageRef{0, 0, (*c.panels)[0]}));
    EXPECT_EQ(j->pages[1], (PageRef{0, 0, (*c.panels)[1]}));
  }
}

TEST(SpreadTarget, PagesShownSideBySideMeetBetweenTheirEdges) {
  // Two pages of a row, 100 points wide with a 20-point gap, and the next row below.
  const std::vector<ShownPage> shown = {
      {PageRef{0, 0, 3}, {0, 0, 100, 140}},
      {PageRef{0, 0, 2}, {120, 0, 100, 140}},
      {PageRef{0, 0, 1}, {0, 200, 100, 140}},
  };
  struct Case {
    double x, y;
    bool join;
  };
  // r = min(22, 14) points either side of the gap.
  for (const Case& c : {Case{110, 70, true}, Case{87, 70, true}, Case{133, 70, true}, Case{85, 70, false},
                        Case{110, 150, false}, Case{110, 250, false}}) {
    SCOPED_TRACE(::testing::Message() << c.x << ", " << c.y);
    auto pair = joinOfShown(shown, c.x, c.y);
    ASSERT_EQ(pair.has_value(), c.join);
    if (pair) {
      EXPECT_EQ((*pair)[0], (PageRef{0, 0, 3}));
    }
  }
}

}  // namespace
}  // namespace qf::editor
