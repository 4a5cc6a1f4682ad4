/*
 * Checks the planner on small zines without drawing anything. zineOf builds sheets from their side
 * counts and shape reduces a plan to one letter per page, so that the order of sides and blanks
 * can be compared as a string. The other tests look at sizes, counts, names and pre-drawn pages.
 */
#include "engine/output/export_plan.h"

#include <gtest/gtest.h>

#include "engine/error.h"
#include "engine/output/export_name.h"
#include "engine/output/pdf_writer.h"

namespace qf::output {
namespace {

// Sheets by their number of sides: mini8 prints one side, the gatefold two.
model::Zine zineOf(const std::vector<int>& sides) {
  model::Zine z;
  // Only a 2 makes a gatefold; any other number gives the one-sided mini8.
  for (size_t i = 0; i < sides.size(); ++i)
    z.sheets.push_back(model::blankSheet("Sheet " + std::to_string(i + 1), sides[i] == 2 ? "gatefold" : "mini8", 0,
                                         "A4", 'l', 3, 0));
  return z;
}

// One letter per page: s a side, b a blank back.
std::string shape(const ExportPlan& plan) {
  std::string s;
  for (const PlannedPage& p : plan.pages) s += p.blank() ? 'b' : 's';
  return s;
}

// Sides 1, 2, 1 when printed give "sbsssb": the first and last sheets each need a blank back,
// while the middle one fills both sides of its paper. One-sided sheets alone get no blanks, and
// saving or sharing adds none even though duplex is still reported.
TEST(ExportPlan, BlankBacksOnlyForTwoSidedPrintJobs) {
  struct Case {
    std::vector<int> sides;
    Destination to;
    const char* pages;
    bool duplex;
  };
  const Case cases[] = {
      {{1, 1, 1}, Destination::Print, "sss", false},
      {{1, 2, 1}, Destination::Print, "sbsssb", true},
      {{1, 2, 1}, Destination::Save, "ssss", true},
      {{1, 2, 1}, Destination::Share, "ssss", true},
      {{2, 2}, Destination::Print, "ssss", true},
  };
  for (const Case& c : cases) {
    const model::Zine z = zineOf(c.sides);
    std::vector<int> all;
    for (size_t i = 0; i < z.sheets.size(); ++i) all.push_back(static_cast<int>(i));
    const ExportPlan plan = exportPlan(z, all, c.to, 200, "x");
    EXPECT_EQ(shape(plan), c.pages);
    EXPECT_EQ(plan.duplex, c.duplex);
  }
}

TEST(ExportPlan, PagesCarryTheirSheetsSizesAndTheRunningCount) {
  model::Zine z = zineOf({1, 2});
  z.sheets[1] = model::blankSheet("Tall", "gatefold", 0, "Letter", 'p', 3, 0);
  const ExportPlan plan = exportPlan(z, {0, 1}, Destination::Print, 300, "");
  // Three sides and one blank: the first sheet's side and its blank back, then the gatefold's
  // front and back.
  ASSERT_EQ(plan.pages.size(), 4u);
  const PlannedPage& a4 = plan.pages[0];
  // 297 / 25.4 × 300 is 3507.9 and 210 / 25.4 × 300 is 2480.3, each rounded to whole pixels.
  EXPECT_EQ(a4.w, 3508);  // 297 mm landscape at 300 dpi
  EXPECT_EQ(a4.h, 2480);
  EXPECT_EQ(a4.pageW, mmToPt(297));
  EXPECT_EQ(a4.quality, 0.92);
  EXPECT_EQ(a4.busy, "Drawing page 1 of 3…");
  const PlannedPage& blank = plan.pages[1];
  EXPECT_TRUE(blank.blank());
  EXPECT_EQ(blank.w, 8);
  EXPECT_EQ(blank.quality, 0.9);
  EXPECT_EQ(blank.pageH, a4.pageH);
  // The fourth page is the third side drawn, since the blank between them is not counted.
  EXPECT_EQ(plan.pages[3].busy, "Drawing page 3 of 3…");
  EXPECT_EQ(plan.pages[3].side, 1);
  EXPECT_EQ(plan.pages[3].pageW, mmToPt(215.9));
  // Letter is 11 inches high, at 72 points to the inch.
  EXPECT_EQ(plan.pages[3].pageH, 792);

  const ExportPlan single = exportPlan(z, {0}, Destination::Save, 200, "");
  ASSERT_EQ(single.pages.size(), 1u);
  EXPECT_EQ(single.pages[0].busy, "");  // one side: no count
  // Two sheets have the indices 0 and 1, so 2 is the first one past the end.
  EXPECT_THROW(exportPlan(z, {2}, Destination::Save, 200, ""), Error);

  z.sa = 1;  // no list: the sheet being edited
  const ExportPlan current = exportPlan(z, {}, Destination::Print, 200, "");
  // The gatefold has both its sides, so printing it adds no blank.
  ASSERT_EQ(current.pages.size(), 2u);
  EXPECT_EQ(current.pages[0].sheet, 1);
  EXPECT_EQ(current.stem, "Tall");
}

TEST(ExportPlan, NamesTheFile) {
  struct Case {
    const char* given;
    const char* sheet;
    const char* stem;
  };
  const Case cases[] = {
      {"Trip: 2024/25", "S", "Trip_ 2024_25"},
      {R"(a\b*c?d"e<f>g|h)", "S", "a_b_c_d_e_f_g_h"},
      {"", "Sheet: 1", "Sheet_ 1"},
      {"", "", "zine"},
  };
  for (const Case& c : cases) EXPECT_EQ(exportStem(c.given, c.sheet), c.stem);

  model::Zine z = zineOf({1, 1});
  z.sa = 1;
  z.sheets[1].name = "Back/side";
  // Sheet 0 is exported, yet the name comes from sheet 1, the one being edited, with its slash
  // replaced.
  const ExportPlan plan = exportPlan(z, {0}, Destination::Save, 200, "");
  EXPECT_EQ(plan.stem, "Back_side");
  EXPECT_EQ(plan.fileName, "Back_side.pdf");
}

TEST(ExportPlan, PreDrawnPagesKeepTheirOrderAndQuality) {
  const ExportPlan plan = preDrawnPlan({{2480, 3508, 210, 297}, {100, 50, 20, 10}}, "printer-test-page-A4");
  ASSERT_EQ(plan.pages.size(), 2u);
  EXPECT_EQ(plan.pages[0].pre, 0);
  EXPECT_EQ(plan.pages[1].pre, 1);
  // Its sheet is -1 just as on a blank back; the pre index is what sets it apart.
  EXPECT_FALSE(plan.pages[1].blank());
  EXPECT_EQ(plan.pages[1].quality, 0.95);
  EXPECT_EQ(plan.pages[1].pageW, mmToPt(20));
  EXPECT_EQ(plan.pages[0].busy, "");
  EXPECT_FALSE(plan.duplex);
  EXPECT_EQ(plan.fileName, "printer-test-page-A4.pdf");
}

}  // namespace
}  // namespace qf::output
