/*
 * Checks the printer test page by drawing it into a DrawList and searching the recorded strokes
 * and texts. Expected positions are in millimetres and scaled to 300 dpi pixels at the comparison.
 * One test covers the choice of paper; the other draws three sheet shapes that differ in title
 * size and in the number of scale lines.
 */
#include "engine/output/test_page.h"

#include <cmath>

#include <gtest/gtest.h>

#include "engine/draw/draw_list.h"

namespace qf::output {
namespace {

// Pixels per millimetre, about 11.811, so 15 mm falls at about 177.17 pixels.
constexpr double k = 300 / 25.4;

struct Drawn {
  // Points into the list given to draw(), so it is usable only while that list lives and records
  // nothing more.
  std::vector<const draw::DrawOp*> lines, texts;
};

Drawn draw(draw::DrawList& list, const TestPage& page) {
  drawTestPage(list, page);
  Drawn d;
  for (const auto& op : list.ops()) {
    if (op.kind == draw::DrawOp::Kind::Stroke) d.lines.push_back(&op);
    if (op.kind == draw::DrawOp::Kind::Text) d.texts.push_back(&op);
  }
  return d;
}

bool hasLine(const Drawn& d, double x1, double y1, double x2, double y2, double width) {
  for (const auto* op : d.lines) {
    const auto& p = op->path.points();
    // Four numbers mean one segment of two points. The ends are compared in drawing order, so the
    // same line drawn from its other end does not match.
    if (p.size() == 4 && std::abs(p[0] - x1 * k) < 1e-6 && std::abs(p[1] - y1 * k) < 1e-6 &&
        std::abs(p[2] - x2 * k) < 1e-6 && std::abs(p[3] - y2 * k) < 1e-6 &&
        std::abs(op->stroke.width - width * k) < 1e-9)
      return true;
  }
  return false;
}

TEST(TestPage, PaperComesFromTheOpenSheetElseTheSettings) {
  const model::Sheet sheet = model::blankSheet("S", "mini8", 0, "A5", 'l', 3, 0);
  const TestPage open = testPage(&sheet, nlohmann::json::object(), "fr-FR");
  EXPECT_EQ(open.paper, "A5");
  EXPECT_EQ(open.pw, 210);
  // 210 mm is 2480.3 pixels and 148 mm is 1748.03, both rounded to the nearest pixel.
  EXPECT_EQ(open.w, 2480);
  EXPECT_EQ(open.h, 1748);
  EXPECT_EQ(open.name, "printer-test-page-A5");
  const TestPage none = testPage(nullptr, nlohmann::json::object(), "en-US");
  EXPECT_EQ(none.paper, "Letter");
  EXPECT_LT(none.pw, none.ph);  // portrait
}

TEST(TestPage, RulersTextAndScaleLines) {
  struct Case {
    const char* paper;
    double pw, ph;
    const char* title;
    // The vertical line starts 12 mm below this and ends 112 mm below. On A4 landscape that would
    // be 222 mm, past the sheet's 210 mm height.
    double scaleY;  // the horizontal 100 mm line
    bool vertical;
  };
  const Case cases[] = {
      {"A4", 210, 297, "Printer test page · A4 portrait", 110, true},
      {"A5", 148, 210, "Printer test page · A5 portrait", 89, false},
      {"A4", 297, 210, "Printer test page · A4 landscape", 110, false},
  };
  for (const Case& c : cases) {
    const TestPage page{c.paper, c.pw, c.ph, int(std::lround(c.pw / 25.4 * 300)), int(std::lround(c.ph / 25.4 * 300)),
                        ""};
    // A fresh list for each case, as the counts below are for one page.
    draw::DrawList list;
    const Drawn d = draw(list, page);
    // Eight rulers of 31 lines, then 12 strokes for each 100 mm line.
    EXPECT_EQ(d.lines.size(), 8u * 31 + (c.vertical ? 24 : 12)) << c.title;
    // Top ruler at 12 % of the width: the 15 mm line, and a half-millimetre one.
    const double x = 0.12 * c.pw;
    EXPECT_TRUE(hasLine(d, x, 15, x + 55, 15, 0.22)) << c.title;
    EXPECT_TRUE(hasLine(d, x, 0.5, x + 4, 0.5, 0.12)) << c.title;
    // Right-hand ruler at 62 % of the height.
    const double y = 0.62 * c.ph;
    EXPECT_TRUE(hasLine(d, c.pw - 2, y, c.pw - 2, y + 10.8, 0.22)) << c.title;
    EXPECT_TRUE(hasLine(d, c.pw / 2 - 50, c.scaleY, c.pw / 2 + 50, c.scaleY, 0.3)) << c.title;
    // Compared with the flag, so a vertical line drawn where none belongs fails too.
    EXPECT_EQ(hasLine(d, c.pw / 2, c.scaleY + 12, c.pw / 2, c.scaleY + 112, 0.3), c.vertical) << c.title;

    // 16 labels per ruler, the title, six lines, one or two "100 mm".
    ASSERT_EQ(d.texts.size(), 8u * 16 + 7 + (c.vertical ? 2 : 1)) << c.title;
    const draw::DrawOp* title = nullptr;
    for (const auto* t : d.texts)
      if (t->text.rfind("Printer test page", 0) == 0) title = t;
    // Ends the test before a missing title would be dereferenced.
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text, c.title);
    EXPECT_EQ(title->style.font.weight, 700);
    EXPECT_NEAR(title->x, 28 * k, 1e-9);
    const bool narrow = c.pw < 160;
    EXPECT_NEAR(title->y, (narrow ? 40 : 52) * k, 1e-9);
    EXPECT_NEAR(title->style.font.size, (narrow ? 4.5 : 6) * k, 1e-9);
  }
}

}  // namespace
}  // namespace qf::output
