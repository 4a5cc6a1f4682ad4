/*
 * Checks the Export window's wording and proof cards on small blank zines. One test runs fitLine
 * over a table of margins and bleeds and compares whole sentences, the other follows a one-sided
 * and a two-sided sheet through exportWindow. The expected texts are the English source strings,
 * so tx must return them untranslated here.
 */
#include "engine/output/export_window.h"

#include <gtest/gtest.h>

namespace qf::output {
namespace {

// One blank A4 sheet per fold name, in the order given; the sheets are landscape unless o says
// otherwise.
model::Zine zineOf(std::initializer_list<const char*> folds, char o = 'l') {
  model::Zine z;
  for (const char* f : folds)
    z.sheets.push_back(model::blankSheet("S", f, 0, "A4", o, 0, 0));
  return z;
}

TEST(ExportWindow, TheFitLineForTheFirstSheet) {
  struct Case {
    const char* what;
    bool on;
    std::array<double, 4> mg;
    double bleed;
    const char* line;
  };
  // Height limits both fitted cases: 210 - 10 - 3 = 197 mm with bleed, and 200 mm without, where
  // the width becomes 297 × 200 / 210 = 282.9. In "no room", 210 - 200 - 3 leaves 7 mm.
  const Case cases[] = {
      {"off", false, {5, 5, 5, 5}, 1.5,
       "Off: printed edge to edge at full size. The shaded edges will be cut off by your printer."},
      {"no room", true, {100, 15, 100, 15}, 1.5, "Margins are too big for this paper."},
      {"with bleed", true, {5, 5, 5, 5}, 1.5,
       "Prints at 278.6 × 197.0 mm (93.8%). Each panel 69.7 × 98.5 mm, all the same size. Trim on the black "
       "marks; 1.5 mm of extra picture past them is cut off."},
      {"without bleed", true, {5, 5, 5, 5}, 0,
       "Prints at 282.9 × 200.0 mm (95.2%). Each panel 70.7 × 100.0 mm, all the same size. No trimming needed."},
  };
  for (const Case& c : cases) {
    ExportSettings s;
    s.mgOn = c.on;
    s.mg = c.mg;
    s.bl = c.bleed;
    const model::Zine z = zineOf({"mini8"});
    EXPECT_EQ(fitLine(s, z.sheets[0]), c.line) << c.what;
    EXPECT_EQ(exportWindow(z, {0}, s).fits, c.on && std::string(c.what) != "no room") << c.what;
  }
}

TEST(ExportWindow, OneProofPerSideInZineOrderWithItsCaption) {
  const model::Zine z = zineOf({"mini8", "gatefold"});
  const ExportWindow w = exportWindow(z, {0, 1}, ExportSettings{});
  // One side from the first sheet and two from the second; the second alone makes the job
  // two-sided.
  ASSERT_EQ(w.proofs.size(), 3u);
  EXPECT_TRUE(w.twoSided);
  EXPECT_EQ(w.proofs[0].caption, "Sheet 1 · A4 · 297 × 210 mm");
  EXPECT_EQ(w.proofs[1].caption, "Sheet 2 · front · A4 · 297 × 210 mm");
  EXPECT_EQ(w.proofs[2].caption, "Sheet 2 · back · A4 · 297 × 210 mm");
  // The mini zine's top row prints upside down.
  EXPECT_TRUE(w.proofs[0].turned);
  // The longer side is 1100 pixels.
  EXPECT_EQ(w.proofs[0].w, 1100);
  EXPECT_EQ(w.proofs[0].h, 778);
  EXPECT_EQ(w.printLabel, "Print on A4…");

  const ExportWindow one = exportWindow(z, {0}, ExportSettings{});
  EXPECT_FALSE(one.twoSided);
  // Two sheets have the indices 0 and 1, so 2 is the first one out of range. An empty choice is
  // refused as well.
  EXPECT_THROW(exportWindow(z, {2}, ExportSettings{}), std::exception);
  EXPECT_THROW(exportWindow(z, {}, ExportSettings{}), std::exception);
}

}  // namespace
}  // namespace qf::output
