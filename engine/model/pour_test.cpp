/*
 * Fills zines with recognisable photos, texts and strokes, pours them into other folds and
 * compares each page before and after. The comparison reads pages back in upright coordinates, so
 * a page may move to another cell, side or turn and still count as the same. Other tests cover
 * trailing empty pages, copied sheet settings, spine settings and the data behind the change-fold
 * dialog.
 */
#include "engine/model/pour.h"

#include <cmath>

#include <gtest/gtest.h>

#include "engine/error.h"
#include "engine/model/geometry.h"
#include "engine/model/split_frames.h"

namespace qf::model {
namespace {

constexpr double kEps = 1e-9;

Sheet sheetOf(const std::string& fold, int vi, char o, const std::string& name = "Mine") {
  // Paper, spacing and corners are fixed here because the tests later expect these same values on
  // the poured sheets.
  Sheet s = blankSheet(name, fold, vi, "A5", o, 2.5, 1);
  return s;
}

// What a page shows, read back independently of where it sits.
struct Shown {
  std::string photo;  // "" or the photo ids of every part, joined
  std::string text;
  double textX = 0, textY = 0, textRot = 0;  // upright-page fractions, angle on the page
  size_t strokes = 0;
  bool operator==(const Shown&) const = default;
};

Shown shown(const Zine& z, const Page& p) {
  Shown s;
  const SheetSide& side = z.sheets[static_cast<size_t>(p.z)].sides[static_cast<size_t>(p.si)];
  // Every part adds its id and a bar, so an empty, unsplit page reads as "|" and not as an empty
  // string.
  for (const Leaf& l : frLeaves(side.frames[static_cast<size_t>(p.i)])) s.photo += l.part->id + "|";
  auto texts = pageTexts(z, p);
  if (!texts.empty()) {
    const Text& t = side.texts[static_cast<size_t>(texts[0])];
    const Variant& v = sheetVariant(z.sheets[static_cast<size_t>(p.z)]);
    PagePoint up = toPg(v, p.i, pageTurn(z, p), t.x, t.y);
    s.text = t.t;
    // Six decimals hide the noise of mapping to the sheet and back, which would otherwise break
    // the exact comparison of two Shown values.
    s.textX = std::round(up.x * 1e6) / 1e6;
    s.textY = std::round(up.y * 1e6) / 1e6;
    // Brings the angle into 0 to 360 even when the difference is negative: a text at 5 on a page
    // turned by 355 gives -350, then 10.
    s.textRot = std::fmod(std::fmod(t.rot - pageTurn(z, p), 360) + 360, 360);
  }
  // Looks the page up without creating an entry; a page with no markup keeps a count of zero.
  if (auto it = side.ink.find(p.i); it != side.ink.end()) s.strokes = it->second.l.size();
  return s;
}

// Fills the first `used` pages: a photo (every third page split in two), a
// text placed on the upright page, and markup on every other page.
Zine filled(const std::vector<Sheet>& sheets, int used) {
  Zine z;
  z.sheets = sheets;
  auto pages = zinePages(z);
  for (int n = 0; n < used && n < static_cast<int>(pages.size()); ++n) {
    const Page& p = pages[static_cast<size_t>(n)];
    SheetSide& side = z.sheets[static_cast<size_t>(p.z)].sides[static_cast<size_t>(p.si)];
    Frame& f = side.frames[static_cast<size_t>(p.i)];
    f.id = "p" + std::to_string(n);
    f.x = 0.01 * n;
    if (n % 3 == 2) frSplit(f, "", 'r', "q" + std::to_string(n));
    const Variant& v = sheetVariant(z.sheets[static_cast<size_t>(p.z)]);
    // The point is chosen on the upright page and converted to sheet coordinates, so shown should
    // read back 0.3 and 0.2 whatever the turn of the page.
    PagePoint at = fromPg(v, p.i, pageTurn(z, p), 0.3, 0.2);
    Text t;
    t.t = "t" + std::to_string(n);
    t.x = at.x;
    t.y = at.y;
    // The text leans 10 degrees relative to its page, so a pour that forgets to adjust for the new
    // turn shows up as a different angle.
    t.rot = std::fmod(pageTurn(z, p) + 10, 360);
    side.texts.push_back(t);
    if (n % 2 == 0) side.ink[p.i].l.push_back(Stroke{});
  }
  return z;
}

TEST(Pour, EveryPhotoTextAndStrokeFlowsInReadingOrder) {
  struct Row {
    std::vector<Sheet> from;
    int used;
    const char* fold;
    int vi;
    char o;
    int sheets;
  };
  // The rows vary the number of source sheets, the variant and the orientation, and go both to
  // more sheets and to fewer. The last number is the expected sheet count: 16 pages on the
  // four-page french fold need 4, while 7 pages on the eight-page mini need 1 and leave a page
  // empty.
  const std::vector<Row> rows = {
      {{sheetOf("mini8", 0, 'l')}, 8, "accordion", 0, 'l', 2},
      {{sheetOf("accordion", 1, 'l'), sheetOf("gatefold", 0, 'l')}, 14, "spine", 0, 'p', 1},
      {{sheetOf("spine", 0, 'p')}, 16, "french", 0, 'p', 4},
      {{sheetOf("french", 0, 'p'), sheetOf("french", 0, 'p')}, 7, "mini8", 0, 'l', 1},
      {{sheetOf("dgate", 0, 'l')}, 8, "map", 1, 'p', 1},
      {{sheetOf("roll", 1, 'l')}, 12, "parallel", 0, 'l', 2},
      {{sheetOf("blizzard", 0, 'p')}, 16, "concertina", 1, 'l', 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.from[0].f + " → " + row.fold);
    Zine z = filled(row.from, row.used);
    std::vector<Shown> before;
    for (const Page& p : keptPages(z)) before.push_back(shown(z, p));
    // Confirms that the setup filled as many pages as the row claims; otherwise the comparisons
    // below would prove less than they seem to.
    ASSERT_EQ(static_cast<int>(before.size()), row.used);
    EXPECT_EQ(sheetsFor(z, row.fold, row.vi), row.sheets);

    Spine fresh = freshSpine(0.3, "Fraunces");
    reflowPages(z, row.fold, row.vi, row.o, fresh);
    ASSERT_EQ(static_cast<int>(z.sheets.size()), row.sheets);
    auto pages = zinePages(z);
    for (size_t n = 0; n < pages.size(); ++n) {
      // Pages past the poured contents must be completely blank, with one empty photo frame and no
      // text or strokes.
      if (n < before.size()) {
        EXPECT_EQ(shown(z, pages[n]), before[n]) << "page " << n + 1;
      } else {
        EXPECT_EQ(shown(z, pages[n]), (Shown{"|", "", 0, 0, 0, 0})) << "page " << n + 1;
      }
    }
    size_t texts = 0;
    for (const Sheet& s : z.sheets) {
      EXPECT_EQ(s.f, row.fold);
      EXPECT_EQ(s.vi, row.vi);
      EXPECT_EQ(s.o, row.o);
      EXPECT_EQ(s.p, "A5");
      EXPECT_EQ(s.pad, 2.5);
      EXPECT_EQ(s.sides.size(), findFold(row.fold)->v[static_cast<size_t>(row.vi)].s.size());
      EXPECT_EQ(s.spine.has_value(), std::string(row.fold) == "spine");
      for (const SheetSide& side : s.sides) texts += side.texts.size();
    }
    // Since shown reads only the first text of a page, this total is what reveals a text that was
    // duplicated or lost elsewhere.
    EXPECT_EQ(static_cast<int>(texts), row.used);
  }
}

TEST(Pour, EmptyPagesAtTheEndStayBehind) {
  // Eight-page mini with pages 1 … 5 used (page 5 only by markup) and the last three empty.
  Zine z = filled({sheetOf("mini8", 0, 'l')}, 4);
  // The loop in filled covered pages 1 to 4; a single stroke makes page 5 the last used one.
  auto pages = zinePages(z);
  z.sheets[0].sides[0].ink[pages[4].i].l.push_back(Stroke{});
  // An empty page before the last used one stays.
  z.sheets[0].sides[0].frames[static_cast<size_t>(pages[1].i)] = Frame{};
  // Texts were added in reading order, so the second entry belongs to page 2.
  z.sheets[0].sides[0].texts.erase(z.sheets[0].sides[0].texts.begin() + 1);
  z.sheets[0].sides[0].ink.erase(pages[1].i);
  EXPECT_EQ(keptPages(z).size(), 5u);
  // Five kept pages at four per sheet round up to two sheets, which is why eight pages come back
  // after the pour.
  EXPECT_EQ(sheetsFor(z, "french", 0), 2);
  reflowPages(z, "french", 0, 'p', Spine{});
  auto poured = zinePages(z);
  ASSERT_EQ(poured.size(), 8u);
  // The gap must stay at page 2, with the lone stroke still on page 5, so nothing closes up over
  // an empty page.
  EXPECT_EQ(shown(z, poured[1]).photo, "|");
  EXPECT_EQ(shown(z, poured[4]).strokes, 1u);

  Zine blank;
  blank.sheets = {sheetOf("accordion", 0, 'l')};
  // Even a blank zine keeps its first page and so needs one sheet.
  EXPECT_EQ(keptPages(blank).size(), 1u);
  EXPECT_EQ(sheetsFor(blank, "blizzard", 0), 1);
}

TEST(Pour, NewSheetsCopyTheOldSettings) {
  Sheet first = sheetOf("mini8", 0, 'l', "Zine");
  first.fxs = "off";
  // Eight pages need two accordion sheets, so the second one has no old counterpart and must copy
  // the first.
  Zine z = filled({first}, 8);
  z.sa = 0;
  reflowPages(z, "accordion", 0, 'l', Spine{});
  ASSERT_EQ(z.sheets.size(), 2u);
  EXPECT_EQ(z.sheets[0].name, "Zine");
  EXPECT_EQ(z.sheets[1].name, "Sheet 2");
  for (const Sheet& s : z.sheets) {
    EXPECT_EQ(s.p, "A5");
    EXPECT_EQ(s.pad, 2.5);
    EXPECT_EQ(s.rc, 1);
    EXPECT_EQ(s.fxs, "off");
    // A5 in landscape is 210 by 148 mm; after the pour to portrait below, the width is 148.
    EXPECT_NEAR(s.pw, 210, kEps);
    EXPECT_NEAR(s.ph, 148, kEps);
  }
  // The active index stays where it can.
  z.sa = 1;
  // Both sheets fit back onto one, so the active index of 1 set above no longer exists and drops
  // to 0.
  reflowPages(z, "mini8", 0, 'p', Spine{});
  EXPECT_EQ(z.sa, 0);
  EXPECT_NEAR(z.sheets[0].pw, 148, kEps);
  EXPECT_THROW(reflowPages(z, "nope", 0, 'p', Spine{}), Error);
  // The refused fold must leave the zine as it was, which depends on the fold being checked before
  // any sheet is replaced.
  EXPECT_EQ(z.sheets.size(), 1u);
}

TEST(Pour, ASpineSheetKeepsItsSpineAndANewOneGetsFreshSettings) {
  Sheet sp = sheetOf("spine", 0, 'p');
  sp.spine = freshSpine(0.9, "Jost");
  sp.spine->t = "my spine";
  Zine z = filled({sp}, 16);
  Spine fresh = freshSpine(0.1, "Inter");
  // The sheet already has spine settings, so the fresh ones passed in must be ignored; the custom
  // title shows which were used.
  reflowPages(z, "spine", 0, 'l', fresh);
  ASSERT_TRUE(z.sheets[0].spine);
  EXPECT_EQ(z.sheets[0].spine->t, "my spine");

  Zine other = filled({sheetOf("accordion", 0, 'l')}, 4);
  reflowPages(other, "spine", 0, 'p', fresh);
  ASSERT_TRUE(other.sheets[0].spine);
  // An accordion sheet has no spine settings to carry over, so here the fresh ones must arrive
  // whole.
  EXPECT_EQ(*other.sheets[0].spine, fresh);
}

TEST(Pour, ChangeFoldDialog) {
  Zine z = filled({sheetOf("gatefold", 0, 'l')}, 8);
  // The zine's own fold, gatefold, is off but must still be offered in its place between the other
  // two, while mini8 is off and left out. Roll has two variants, so it fills two entries with the
  // variant in the label.
  nlohmann::json list = nlohmann::json::parse(
      R"([{"id":"roll","on":1},{"id":"gatefold","on":0},{"id":"mini8","on":0},{"id":"french","on":1}])");
  std::vector<std::string> labels;
  for (const FoldChoice& c : foldChoices(list, z.sheets[0])) labels.push_back(c.label);
  EXPECT_EQ(labels, (std::vector<std::string>{"Roll fold · A: 4 panels", "Roll fold · B: 6 panels", "Gatefold",
                                              "French fold"}));
  // Eight pages at four per sheet make two.
  EXPECT_EQ(changeFoldLine(z, "french", 0), "All pages will flow in reading order. Sheets: 1 → 2.");
  EXPECT_FALSE(canChangeFold(z, "gatefold", 0, 'l'));
  // Changing the orientation alone is enough to allow the change.
  EXPECT_TRUE(canChangeFold(z, "gatefold", 0, 'p'));
  EXPECT_TRUE(canChangeFold(z, "roll", 0, 'l'));
}

}  // namespace
}  // namespace qf::model
