/*
 * Checks what the panel reports for a frame part and how its setters change the frame. Tests build
 * a small zine with `zineOf`, edit its frames directly or through the setters, then read the
 * outcome with `framePanel` or from the model itself. The recurring rule is fallback: a frame's
 * own `pd`, `pp` or `rc` wins while present, and the sheet's `pad` and `rc` show through once it
 * is gone.
 */
#include "engine/editor/panel/frame_panel.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/error.h"
#include "engine/model/zine.h"

namespace qf::editor::panel {
namespace {

// Makes one sheet per fold and variant pair, with the same spacing and corners on all. The photo
// goes into the bank alone, so a test must put "ip" into a frame itself. The defaults of 3 and 2
// are the sheet values later tests expect to see in force.
model::Zine zineOf(std::initializer_list<std::pair<const char*, int>> folds, double pad = 3, double rc = 2) {
  model::Zine z;
  for (auto [fold, vi] : folds) z.sheets.push_back(model::blankSheet("S", fold, vi, "A4", 'l', pad, rc));
  model::Photo photo;
  photo.id = "ip";
  photo.name = "beach.jpg";
  z.bank.push_back(photo);
  return z;
}

// Panel indexes are not page numbers: on mini8 panel 7 is page 1 and panel 0 is page 5. A fold's
// label that is no number, such as "Door L", stands without "Page".
TEST(FramePanel, HeaderNamesThePageAndThePhoto) {
  model::Zine z = zineOf({{"mini8", 0}, {"gatefold", 0}});
  z.sheets[0].sides[0].frames[7].id = "ip";
  z.sheets[0].sides[0].frames[0].id = "igone";
  struct Case {
    int sheet, panel;
    const char* header;
    const char* name;
    bool turned;
  } cases[] = {
      {0, 7, "Page 1", "beach.jpg", false},
      {0, 0, "Page 5", "igone", true},  // a photo no longer in Pictures shows its id
      {0, 1, "Page 4", "Empty frame", true},
      {1, 0, "Door L", "Empty frame", false},
  };
  for (const Case& c : cases) {
    FramePanel p = framePanel(z, c.sheet, 0, c.panel, "");
    EXPECT_EQ(p.header, c.header) << c.panel;
    EXPECT_EQ(p.name, c.name) << c.panel;
    EXPECT_EQ(p.turned, c.turned) << c.panel;
    EXPECT_EQ(p.turn, c.turned ? 180 : 0) << c.panel;
  }
  // mini8 has panels 0 to 7 on this side, so 8 is the first index refused.
  EXPECT_THROW(framePanel(z, 0, 0, 8, ""), Error);
  EXPECT_THROW(framePanel(z, 0, 0, 1, "0"), Error);  // not split: no such part
}

TEST(FramePanel, CoverPieceLineCountsFromOne) {
  // Index 4 on a grid 3 wide is 1 × 3 + 1, so row 1 and column 1 from zero, shown as row 2, column
  // 2 and piece 5.
  EXPECT_EQ(pieceLine({3, 2, 4}), "Split image · piece 5 of 6 · row 2, column 2");
  EXPECT_EQ(pieceLine({2, 2, 0}), "Split image · piece 1 of 4 · row 1, column 1");
}

TEST(FramePanel, HalvesReportTheirOwnSizeAndTheFramesBorder) {
  model::Zine z = zineOf({{"mini8", 0}});
  model::Frame& f = z.sheets[0].sides[0].frames[7];
  f.d = 'x';
  f.parts.resize(2);
  // Set on the frame, yet reported by its half below; `rc` stays unset, so the corners come from
  // the sheet's 2.
  f.pd = 1;
  FramePanel half = framePanel(z, 0, 0, 7, "1");
  EXPECT_TRUE(half.half);
  // Panel 74.25 wide, 1 mm each side, 1 mm gap: two halves of 35.625.
  EXPECT_NEAR(half.w, 35.625, 1e-9);
  // The panel is 105 mm high, less 1 mm at top and bottom; this split takes nothing from the
  // height.
  EXPECT_NEAR(half.h, 103, 1e-9);
  EXPECT_EQ(half.spacing, 1);
  EXPECT_TRUE(half.ownSpacing);
  EXPECT_EQ(half.corners, 2);
  EXPECT_FALSE(half.ownCorners);
}

TEST(FramePanel, CropSlidersStayInTheirRanges) {
  struct Case {
    char field;
    double value;
    double z, r;
  } cases[] = {
      {'z', 0.05, 0.1, 0}, {'z', 25, 20, 0}, {'z', 1.5, 1.5, 0},
      {'r', 200, 1, 180},  {'r', -190, 1, -180}, {'r', 33, 1, 33},
  };
  // The field not being set must keep its default, 1 for `z` and 0 for `r`.
  for (const Case& c : cases) {
    model::Frame part;
    part.id = "ip";
    EXPECT_TRUE(setCropField(part, c.field, c.value));
    EXPECT_EQ(part.z, c.z) << c.field << c.value;
    EXPECT_EQ(part.r, c.r) << c.field << c.value;
  }
  model::Frame part;
  EXPECT_FALSE(setCropField(part, 'x', 0.3));
}

TEST(FramePanel, EachSideThenPageSettingsReturnsToTheSheet) {
  model::Zine z = zineOf({{"mini8", 0}});
  model::Sheet& s = z.sheets[0];
  model::Frame& f = s.sides[0].frames[2];
  // The order matters: the four sides start from the spacing in force, so 5 has to be set before
  // "each side" is switched on.
  setSpacing(f, 5);
  setEachSide(f, s, true);
  ASSERT_TRUE(f.pp);
  EXPECT_EQ(*f.pp, (std::array<double, 4>{5, 5, 5, 5}));
  setSide(f, s, 0, 40);  // kept within 30
  setSide(f, s, 3, 1.5);
  setCorners(f, 25);
  FramePanel own = framePanel(z, 0, 0, 2, "");
  EXPECT_TRUE(own.eachSide);
  EXPECT_EQ(own.sides, (std::array<double, 4>{30, 5, 5, 1.5}));
  EXPECT_EQ(own.corners, 20);

  // Drops the frame's `pd`, `pp` and `rc` together, so the sheet's 3 and 2 come back.
  usePageSettings(f);
  FramePanel page = framePanel(z, 0, 0, 2, "");
  EXPECT_FALSE(page.eachSide || page.ownSpacing || page.ownCorners);
  EXPECT_EQ(page.spacing, 3);
  EXPECT_EQ(page.sides, (std::array<double, 4>{3, 3, 3, 3}));
  EXPECT_EQ(page.corners, 2);

  // A side set without "Each side" first starts from the sheet's spacing.
  setSide(f, s, 1, 7);
  EXPECT_EQ(*f.pp, (std::array<double, 4>{3, 7, 3, 3}));
  setEachSide(f, s, false);
  EXPECT_FALSE(f.pp);
}

TEST(FramePanel, CopyToAllSheetsOnlyReachesTheSameFoldAndVariant) {
  model::Zine z = zineOf({{"accordion", 0}, {"accordion", 0}, {"accordion", 1}, {"mini8", 0}});
  z.sheets[1].sides[0].frames[1].rc = 9;  // overwritten: the source has no corners of its own
  model::Frame& src = z.sheets[0].sides[0].frames[1];
  src.pd = 4;
  src.pp = std::array<double, 4>{1, 2, 3, 4};
  // Taken after the source is filled in, so any difference found later comes from the copying
  // itself.
  model::Zine before = z;
  // The source sheet is not counted: of the three others just one shares both fold and variant.
  EXPECT_EQ(copyToAllSheets(z, 0, 0, 1), 1);
  const model::Frame& got = z.sheets[1].sides[0].frames[1];
  EXPECT_EQ(got.pd, 4);
  EXPECT_EQ(got.pp, src.pp);
  EXPECT_FALSE(got.rc);
  EXPECT_EQ(z.sheets[1].sides[0].frames[0], before.sheets[1].sides[0].frames[0]);  // other panels alone
  EXPECT_EQ(z.sheets[2], before.sheets[2]);  // another variant
  EXPECT_EQ(z.sheets[3], before.sheets[3]);  // another fold
}

}  // namespace
}  // namespace qf::editor::panel
