#include "engine/foldguide/crease_marks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "engine/foldguide/fold_guide.h"

namespace qf::foldguide {
namespace {

// The mini zine on landscape A4: panels r·4 + c; its script's steps, framed:
// 0 flat, 1 x2 mountain, 2 x1 and x3, 3 unfold, 4 x2 again, 5 the cut along
// row line 1 from column 2 outwards, 6 unfold, 7 the long fold.
FoldMotion mini8() { return *guideMotion(guideParams({{"fold", "mini8"}})); }

std::optional<TileMark> markOn(const std::vector<TileMark>& marks, int tile, std::array<double, 4> line) {
  for (const TileMark& m : marks)
    if (m.tile == tile && std::abs(m.x1 - line[0]) < 1e-9 && std::abs(m.y1 - line[1]) < 1e-9 &&
        std::abs(m.x2 - line[2]) < 1e-9 && std::abs(m.y2 - line[3]) < 1e-9)
      return m;
  return std::nullopt;
}

// The crease x2 on row 0 is panel 1's right edge (front tile 2), which its
// back tile (3) shows on the left: a mountain seen from the front is a
// valley from behind, bold while it moves, and an unfold shows what it undoes.
TEST(CreaseMarks, CreasesAsSeenFromEachFace) {
  FoldMotion m = mini8();
  struct Case {
    int step;
    MarkStyle front, back;
    double width;
  } cases[] = {
      {0, MarkStyle::Flat, MarkStyle::Flat, 2},
      {1, MarkStyle::Mountain, MarkStyle::Valley, 5},
      {2, MarkStyle::Mountain, MarkStyle::Valley, 2.5},
      {3, MarkStyle::Mountain, MarkStyle::Valley, 5},
      {4, MarkStyle::Mountain, MarkStyle::Valley, 5},
  };
  for (const Case& c : cases) {
    auto marks = creaseMarks(m, c.step, 0.5);
    auto front = markOn(marks, 2, {1, 0, 1, 1});
    auto back = markOn(marks, 3, {0, 0, 0, 1});
    ASSERT_TRUE(front && back) << c.step;
    EXPECT_EQ(front->style, c.front) << c.step;
    EXPECT_EQ(back->style, c.back) << c.step;
    EXPECT_EQ(front->width, c.width) << c.step;
  }
}

// Both halves of the slit start at column 2 and run outwards: half way
// through the step each shows half its length from that end, on the
// panels above and below the line; the next step shows it whole, and after
// that a cut edge carries no line at all.
TEST(CreaseMarks, TheCutGrowsFromItsStart) {
  FoldMotion m = mini8();
  auto atStart = creaseMarks(m, 5, 0);
  for (const TileMark& k : atStart) EXPECT_NE(k.style, MarkStyle::Cut);
  auto half = creaseMarks(m, 5, 0.5);
  auto left = markOn(half, 2, {1, 1, 0.5, 1});    // panel 1, bottom edge, from its right end
  auto below = markOn(half, 10, {1, 0, 0.5, 0});  // panel 5, top edge
  auto right = markOn(half, 4, {0, 1, 0.5, 1});   // panel 2, from its left end
  ASSERT_TRUE(left && below && right);
  EXPECT_EQ(left->style, MarkStyle::Cut);
  EXPECT_EQ(left->width, 7);
  auto after = creaseMarks(m, 6, 0.5);
  auto whole = markOn(after, 2, {0, 1, 1, 1});
  ASSERT_TRUE(whole);
  EXPECT_EQ(whole->style, MarkStyle::Cut);
  auto later = creaseMarks(m, 7, 0.5);
  EXPECT_FALSE(markOn(later, 2, {0, 1, 1, 1}));
  // The rest of row line 1 still folds: panel 0's bottom edge.
  EXPECT_TRUE(markOn(later, 0, {0, 1, 1, 1}));
}

}  // namespace
}  // namespace qf::foldguide
