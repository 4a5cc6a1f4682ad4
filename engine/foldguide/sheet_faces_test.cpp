#include "engine/foldguide/sheet_faces.h"

#include <gtest/gtest.h>

namespace qf::foldguide {
namespace {

model::Sheet sheetOf(const char* fold, int sides, int frames) {
  model::Sheet s;
  s.f = fold;
  s.pw = 297;
  s.ph = 210;
  s.sides.assign(static_cast<size_t>(sides), {});
  for (model::SheetSide& side : s.sides) side.frames.assign(static_cast<size_t>(frames), {});
  return s;
}

// A panel face wears its cell when the cell holds a photo or a text's centre;
// on a two-sided sheet the back of column c is the back side's column
// C − 1 − c, as it lies behind once printed.
TEST(SheetFaces, PanelsWearTheCellsThatHoldSomething) {
  model::Sheet s = sheetOf("gatefold", 2, 4);
  s.sides[0].frames[0].id = "ia";
  model::Text t;
  t.x = 0.9;
  t.y = 0.4;
  s.sides[1].texts.push_back(t);
  SheetFaces f = sheetFaces(s);
  EXPECT_EQ(f.sides, (std::vector<int>{0, 1}));
  EXPECT_NEAR(f.dpi, 256 * 4 * 25.4 / 297, 1e-9);
  ASSERT_EQ(f.faces.size(), 4u);
  ASSERT_TRUE(f.faces[0][0]);
  EXPECT_EQ(f.faces[0][0]->side, 0);
  EXPECT_DOUBLE_EQ(f.faces[0][0]->w, 0.25);
  EXPECT_DOUBLE_EQ(f.faces[0][0]->h, 1);
  // The text sits in the back side's last column, behind panel 0.
  ASSERT_TRUE(f.faces[0][1]);
  EXPECT_EQ(f.faces[0][1]->side, 1);
  EXPECT_DOUBLE_EQ(f.faces[0][1]->x, 0.75);
  for (int p = 1; p < 4; ++p) EXPECT_FALSE(f.faces[static_cast<size_t>(p)][0] || f.faces[static_cast<size_t>(p)][1]) << p;
}

TEST(SheetFaces, AnEmptySheetShowsPageNumbers) {
  SheetFaces f = sheetFaces(sheetOf("mini8", 1, 8));
  EXPECT_TRUE(f.sides.empty());
  EXPECT_EQ(f.params.fold, "mini8");
  EXPECT_DOUBLE_EQ(f.params.aspect, 210.0 / 297);
}

}  // namespace
}  // namespace qf::foldguide
