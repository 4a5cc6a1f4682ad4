/*
 * Checks the page order of the folds against written-out label lists, then the moving and swapping
 * of page content, and which pages count as used. Most tests build a blank zine with oneSheet, put
 * frames, texts or markup straight into its sides, and compare the result with coordinates worked
 * out by hand. References to a side stay usable through a test because its sheet list does not
 * grow after they are taken.
 */
#include "engine/model/reading_order.h"

#include <cmath>
#include <set>

#include <gtest/gtest.h>

#include "engine/model/geometry.h"

namespace qf::model {
namespace {

constexpr double kEps = 1e-9;

// A zine with one blank A4 sheet; the tests fill in only what they need, so whatever else they
// find on a page was put there by the code under test.
Zine oneSheet(const std::string& fold, int vi = 0, char o = 'l') {
  Zine z;
  z.sheets.push_back(blankSheet("t", fold, vi, "A4", o, 0, 0));
  return z;
}

std::vector<std::string> labels(const std::vector<Page>& pages) {
  std::vector<std::string> out;
  for (const Page& p : pages) out.push_back(p.l);
  return out;
}

std::vector<std::string> numbered(int from, int to) {
  std::vector<std::string> out;
  for (int k = from; k <= to; ++k) out.push_back(std::to_string(k));
  return out;
}

// Every fold and variant: each cell is one page, once; the labels read in
// book order; each page keeps its cell's label and turn.
TEST(ReadingOrder, EveryFoldReadsInBookOrder) {
  struct Row {
    const char* fold;
    int vi;
    std::vector<std::string> order;
  };
  // Sixteen pages: Front, 1 to 14, Back.
  std::vector<std::string> spine = {"Front"};
  for (const auto& l : numbered(1, 14)) spine.push_back(l);
  spine.push_back("Back");
  // The dgate row depends on the variant's own ranks. By the general table "Cover R" (0.5) would
  // come second and "R out" (6) last, yet here they stand last and third.
  const std::vector<Row> rows = {
      {"mini8", 0, numbered(1, 8)},
      {"accordion", 0, numbered(1, 4)},
      {"accordion", 1, numbered(1, 6)},
      {"concertina", 0, numbered(1, 8)},
      {"concertina", 1, numbered(1, 8)},
      {"gatefold", 0, {"Cover L", "Cover R", "Door L", "Inside L", "Inside R", "Door R", "Back", "Back"}},
      {"french", 0, {"Cover", "In L", "In R", "Back"}},
      {"parallel", 0, numbered(1, 6)},
      {"parallel", 1, numbered(1, 8)},
      {"roll", 0, numbered(1, 8)},
      {"roll", 1, numbered(1, 12)},
      {"dgate", 0, {"Cover L", "L out", "R out", "L in", "Ctr L", "Ctr R", "R in", "Cover R"}},
      {"map", 0, numbered(1, 8)},
      {"map", 1, numbered(1, 9)},
      {"blizzard", 0, numbered(1, 16)},
      {"spine", 0, spine},
  };
  size_t variants = 0;
  for (const Fold& f : folds()) variants += f.v.size();
  // One row for each variant in the catalogue, so a variant added there without a row here fails
  // at this point.
  ASSERT_EQ(rows.size(), variants);
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.fold) + " v" + std::to_string(row.vi));
    Zine z = oneSheet(row.fold, row.vi);
    auto pages = zinePages(z);
    EXPECT_EQ(labels(pages), row.order);
    const Variant& v = findFold(row.fold)->v[static_cast<size_t>(row.vi)];
    std::set<std::pair<int, int>> seen;
    for (size_t k = 0; k < pages.size(); ++k) {
      const Page& p = pages[k];
      EXPECT_EQ(p.n, static_cast<int>(k) + 1);
      // insert answers false for a side and panel already seen, which catches a cell listed twice
      // even where two cells share a label.
      EXPECT_TRUE(seen.insert({p.si, p.i}).second);
      const Cell& cell = v.s[static_cast<size_t>(p.si)].cells[static_cast<size_t>(p.i)];
      EXPECT_EQ(p.l, cell.label);
      EXPECT_EQ(pageTurn(z, p), cell.turn);
    }
  }
}

// Both cells labelled "Back" rank 10000 and lie on side 1, so only the cell index can decide: 1
// before 2.
TEST(ReadingOrder, TheGatefoldsTwoBacksReadByPosition) {
  auto pages = zinePages(oneSheet("gatefold"));
  ASSERT_EQ(pages.size(), 8u);
  EXPECT_EQ(pages[6].si, 1);
  EXPECT_EQ(pages[6].i, 1);
  EXPECT_EQ(pages[7].i, 2);
}

// Ranks are compared within one sheet only. The accordion's "1" therefore comes after the first
// sheet's "Back", although its rank is far lower, and the last page is number 8 of the zine.
TEST(ReadingOrder, SheetsFollowEachOther) {
  Zine z = oneSheet("french", 0, 'p');
  z.sheets.push_back(blankSheet("b", "accordion", 0, "A4", 'l', 0, 0));
  auto pages = zinePages(z);
  EXPECT_EQ(labels(pages), (std::vector<std::string>{"Cover", "In L", "In R", "Back", "1", "2", "3", "4"}));
  EXPECT_EQ(pages[4].z, 1);
  EXPECT_EQ(pages[7].n, 8);
}

// Covers the three ways to a rank: the table, digits read as a number, and 5000 for the rest,
// which includes the empty label and one that merely starts with a digit.
TEST(ReadingOrder, Ranks) {
  struct Row {
    const char* label;
    double rank;
  };
  for (const Row& row : {Row{"Front", 0}, Row{"Cover R", 0.5}, Row{"L out", 1}, Row{"Inside L", 2},
                         Row{"Ctr L", 3}, Row{"Door R", 4}, Row{"R in", 5}, Row{"R out", 6}, Row{"Back", 10000},
                         Row{"14", 14}, Row{"007", 7}, Row{"Spare", 5000}, Row{"", 5000}, Row{"1a", 5000}}) {
    EXPECT_EQ(pgRank(row.label), row.rank) << row.label;
  }
}

Text textAt(double x, double y, double rot, const std::string& t) {
  Text out;
  out.x = x;
  out.y = y;
  out.rot = rot;
  out.t = t;
  return out;
}

TEST(ReadingOrder, ContentMovedFromATurnedPageReadsUpright) {
  // Eight-page mini: page 2 is panel 3 (turned), page 6 is panel 4 (upright).
  Zine z = oneSheet("mini8");
  SheetSide& side = z.sheets[0].sides[0];
  side.frames[3].id = "i2";
  side.frames[3].x = 0.1;
  // Panel 3 starts at 0.75 across and is a quarter of the sheet wide and half as high, so this
  // text sits at 0.2, 0.3 inside it. Seen upright after the half turn that becomes 0.8, 0.7, and
  // its angle goes from 180 to 0.
  side.texts.push_back(textAt(0.75 + 0.25 * 0.2, 0.5 * 0.3, 180, "on page 2"));
  side.ink[3].l.push_back(Stroke{});
  auto pages = zinePages(z);
  const Page& p2 = pages[1];
  const Page& p6 = pages[5];
  ASSERT_EQ(p2.i, 3);
  ASSERT_EQ(p6.i, 4);

  PageContent c = takePage(z, p2);
  ASSERT_EQ(c.texts.size(), 1u);
  EXPECT_NEAR(c.texts[0].x, 0.8, kEps);
  EXPECT_NEAR(c.texts[0].y, 0.7, kEps);
  EXPECT_NEAR(c.texts[0].rot, 0, kEps);

  // Nothing was removed from page 2, so appending leaves two texts on the side: the old one at
  // index 0 and the moved one at 1.
  putPage(z, p6, c, false);
  EXPECT_EQ(side.frames[4].id, "i2");
  EXPECT_EQ(side.frames[4].x, 0.1);
  ASSERT_EQ(side.texts.size(), 2u);
  const Text& moved = side.texts[1];
  EXPECT_NEAR(moved.x, 0.8 * 0.25, kEps);       // mirrored inside the panel
  EXPECT_NEAR(moved.y, 0.5 + 0.7 * 0.5, kEps);
  EXPECT_NEAR(moved.rot, 0, kEps);              // 180 → 0: still upright on the page
  EXPECT_EQ(side.ink.count(4), 1u);

  // Content without markup clears the target's.
  PageContent bare = takePage(z, pages[0]);
  // Page 1 has no texts, so keepTexts has nothing to write back and only the frame and the markup
  // are affected.
  putPage(z, p6, bare, true);
  EXPECT_EQ(side.ink.count(4), 0u);
}

// Panels are a quarter wide, so a swap between panels 0 and 2 shifts texts by 0.5: "A" goes from
// 0.1 to 0.6, "A2" from 0.15 to 0.65 and "C" from 0.6 to 0.1. Each keeps its index although it now
// lies on the other page.
TEST(ReadingOrder, SwapOnOneSideKeepsTheTextOrder) {
  Zine z = oneSheet("accordion");
  SheetSide& side = z.sheets[0].sides[0];
  side.frames[0].id = "a";
  side.frames[2].id = "c";
  side.texts = {textAt(0.1, 0.5, 0, "A"), textAt(0.6, 0.5, 10, "C"), textAt(0.15, 0.2, 0, "A2")};
  auto pages = zinePages(z);
  swapPages(z, pages[0], pages[2]);
  EXPECT_EQ(side.frames[0].id, "c");
  EXPECT_EQ(side.frames[2].id, "a");
  ASSERT_EQ(side.texts.size(), 3u);
  EXPECT_EQ(side.texts[0].t, "A");
  EXPECT_EQ(side.texts[1].t, "C");
  EXPECT_EQ(side.texts[2].t, "A2");
  EXPECT_NEAR(side.texts[0].x, 0.6, kEps);
  EXPECT_NEAR(side.texts[1].x, 0.1, kEps);
  EXPECT_NEAR(side.texts[1].rot, 10, kEps);
  EXPECT_NEAR(side.texts[2].x, 0.65, kEps);
}

// The swapped texts change lists here. "door" leaves index 0 of the front, so "stay", which lies
// on a page not involved, moves down to 0 and "cover" is appended behind it. Inside their panels
// the places are unchanged: 0.1 on panel 0 is 0.4 of its width, which on panel 3 is 0.85.
TEST(ReadingOrder, SwapAcrossSidesMovesTextsBetweenLists) {
  Zine z = oneSheet("gatefold");
  auto& front = z.sheets[0].sides[0];
  auto& back = z.sheets[0].sides[1];
  front.texts = {textAt(0.1, 0.5, 0, "door"), textAt(0.9, 0.5, 0, "stay")};
  back.texts = {textAt(0.9, 0.5, 350, "cover")};
  back.frames[3].id = "cov";
  auto pages = zinePages(z);  // Cover L is back panel 3, Door L front panel 0
  ASSERT_EQ(pages[0].l, "Cover L");
  ASSERT_EQ(pages[2].l, "Door L");
  swapPages(z, pages[0], pages[2]);
  EXPECT_EQ(front.frames[0].id, "cov");
  EXPECT_TRUE(back.frames[3].id.empty());
  ASSERT_EQ(front.texts.size(), 2u);
  EXPECT_EQ(front.texts[0].t, "stay");
  EXPECT_EQ(front.texts[1].t, "cover");
  EXPECT_NEAR(front.texts[1].x, 0.15, kEps);  // same place inside the panel
  EXPECT_NEAR(front.texts[1].rot, 350, kEps);
  ASSERT_EQ(back.texts.size(), 1u);
  EXPECT_EQ(back.texts[0].t, "door");
  EXPECT_NEAR(back.texts[0].x, 0.85, kEps);
}

// A centre on the line between two panels belongs to the one on the right (0.25 to panel 1), one
// on the sheet's far edge to the last panel, and one above the sheet to the panel below it.
TEST(ReadingOrder, TextsBelongToThePanelHoldingTheirCentre) {
  Zine z = oneSheet("accordion");
  z.sheets[0].sides[0].texts = {textAt(1.0, 0.5, 0, "edge"), textAt(0.25, 0.5, 0, "line"),
                                textAt(0.74, -0.2, 0, "out")};
  auto pages = zinePages(z);
  EXPECT_EQ(pageTexts(z, pages[3]), (std::vector<int>{0}));
  EXPECT_EQ(pageTexts(z, pages[1]), (std::vector<int>{1}));
  EXPECT_EQ(pageTexts(z, pages[2]), (std::vector<int>{2}));
  EXPECT_TRUE(pageTexts(z, pages[0]).empty());
}

TEST(ReadingOrder, UsedPages) {
  Zine z = oneSheet("accordion");
  SheetSide& side = z.sheets[0].sides[0];
  side.frames[0].d = 'x';
  side.frames[0].parts = {Frame{}, Frame{}};
  // The photo sits only in the second part of a split frame, so looking at the first part alone
  // would miss it.
  side.frames[0].parts[1].id = "p";
  // A markup picture counts as use even without strokes.
  side.ink[1].m = "i0";
  side.ink[2];  // an entry without strokes or picture
  side.texts = {textAt(0.9, 0.5, 0, "t")};
  auto pages = zinePages(z);
  EXPECT_TRUE(pageUsed(z, pages[0]));
  EXPECT_TRUE(pageUsed(z, pages[1]));
  EXPECT_FALSE(pageUsed(z, pages[2]));
  EXPECT_TRUE(pageUsed(z, pages[3]));
}

}  // namespace
}  // namespace qf::model
