#include "engine/foldguide/fold_motion.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qf::foldguide {
namespace {

FoldMotion motionOf(const char* fold, int vi) {
  const model::Fold& f = *model::findFold(fold);
  return FoldMotion(paperModel(f, vi, 210.0 / 297, 297, 4), *foldScript(fold, vi));
}

double distance(Vec3 a, Vec3 b) { return std::sqrt(dot(a - b, a - b)); }

TEST(FoldMotion, SelectorsNameTheirHinges) {
  PaperModel m = paperModel(*model::findFold("blizzard"), 0, 297.0 / 210, 210, 4);
  const struct {
    const char* sel;
    std::vector<std::string> keys;
  } cases[] = {
      {"x2", {"x2@0", "x2@1", "x2@2", "x2@3"}},
      {"x2@1", {"x2@1"}},
      {"y3@1-3", {"y3@1", "y3@2"}},
      {"x4", {}},
      {"z1", {}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> keys;
    for (int k : m.select(c.sel)) keys.push_back(m.hinges[static_cast<size_t>(k)].key);
    EXPECT_EQ(keys, c.keys) << c.sel;
  }
  std::vector<std::string> cut;
  for (int k : m.cutHinges({4, 2, 1, 2})) cut.push_back(m.hinges[static_cast<size_t>(k)].key);
  EXPECT_EQ(cut, (std::vector<std::string>{"y2@1", "y2@2", "y2@3"}));
}

// Strip 2 of the one-sided concertina hangs free once cut, is butted against
// the end of strip 1 by the slide, and only then joined to it.
TEST(FoldMotion, TheConcertinaSlidesStripTwoIntoLineBeforeItIsJoined) {
  FoldMotion m = motionOf("concertina", 0);
  int j = m.model().hingeIndex("j");
  ASSERT_GE(j, 0);
  EXPECT_FALSE(live(m.model(), m.states()[2], j));
  EXPECT_TRUE(live(m.model(), m.states()[3], j));
  std::vector<Rigid> butted = m.pose(2, 1);
  // Page 5's top-left corner meets page 4's top-right corner.
  Vec3 five = butted[4].apply(m.model().corners(4)[3]), four = butted[3].apply(m.model().corners(3)[2]);
  EXPECT_LT(distance(five, four), 1e-9);
  // Half way through the slide the strip is lifted over the table.
  EXPECT_GT(m.pose(2, 0.5)[4].t.z, 0.3);
}

// The held panel changes between steps without the paper jumping.
TEST(FoldMotion, ThePaperStaysStillWhenTheHeldPanelChanges) {
  FoldMotion m = motionOf("mini8", 0);
  const int plus = 8;  // holds panel 7 from here on
  ASSERT_EQ(m.script().steps[plus].root, 7);
  std::vector<Rigid> end = m.pose(plus - 1, 1), start = m.pose(plus, 0);
  for (size_t p = 0; p < end.size(); ++p)
    for (Vec3 c : m.model().corners(static_cast<int>(p)))
      EXPECT_LT(distance(end[p].apply(c), start[p].apply(c)), 1e-9) << "panel " << p;
}

}  // namespace
}  // namespace qf::foldguide
