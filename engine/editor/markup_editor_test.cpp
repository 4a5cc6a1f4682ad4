/*
 * Checks the stroke that each tool makes, then a whole run of the editor on a zine with one sheet.
 * The run draws three strokes, rubs out two in one gesture, takes that back with one undo and
 * finally sets ink without the editor. It reads the zine's own ink map after the steps, which
 * shows that changes reach the zine at once.
 */
#include "engine/editor/markup_editor.h"

#include <gtest/gtest.h>

namespace qf::editor {
namespace {

using nlohmann::json;

TEST(MarkupEditor, AGestureMakesTheToolsStroke) {
  struct Case {
    const char* name;
    json mkT;
    MarkupSample sample;
    std::string k;  // empty: no stroke
    double w;
    std::array<double, 3> point;
  };
  // A setting left out takes its default, which is why the pen cases without a width expect 6 /
  // 400.
  const std::vector<Case> cases = {
      {"pen", {{"k", "pen"}, {"w", 8}}, {0.123456, 0.5, 0.5, false}, "pen", 8 / 400.0, {0.12346, 0.5, 1}},
      {"pencil from a stylus: twice its pressure", {{"k", "pencil"}, {"w", 4}}, {0.2, 0.3, 0.6, true}, "pencil",
       4 / 400.0, {0.2, 0.3, 1.2}},
      {"a light touch keeps a trace", {{"k", "pen"}}, {0.2, 0.3, 0.01, true}, "pen", 6 / 400.0, {0.2, 0.3, 0.15}},
      {"a hard press stops at twice", {{"k", "pen"}}, {0.2, 0.3, 1, true}, "pen", 6 / 400.0, {0.2, 0.3, 2}},
      {"marker: three times as wide", {{"k", "marker"}, {"w", 10}}, {0.2, 0.3, 1, true}, "marker", 30 / 400.0,
       {0.2, 0.3, 2}},
      {"rub-out eraser at its own size", {{"k", "erase"}, {"w", 10}, {"ew", 40}}, {0.2, 0.3, 0.5, false}, "erase",
       40 / 400.0, {0.2, 0.3, 1}},
      {"whole-line eraser: no stroke", {{"k", "erase"}, {"er", "obj"}}, {0.2, 0.3, 0.5, false}, "", 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = gestureStroke(markupTool(c.mkT), {c.sample});
    // An empty kind stands for no stroke, so this checks both directions; the whole-line eraser's
    // case then ends at the next line.
    ASSERT_EQ(s.has_value(), !c.k.empty());
    if (!s) continue;
    EXPECT_EQ(s->k, c.k);
    EXPECT_DOUBLE_EQ(s->w, c.w);
    ASSERT_EQ(s->p.size(), 1u);
    for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(s->p[0][i], c.point[i]);
  }
}

model::Zine oneSheet() {
  model::Zine z;
  z.sheets.push_back(model::blankSheet("S", "mini8", 0, "A4", 'l', 0, 0));
  return z;
}

model::Stroke line(const char* k, double x, double w = 0.01) {
  model::Stroke s;
  s.k = k;
  s.w = w;
  s.p = {{x, 0.2, 1}, {x, 0.8, 1}};
  return s;
}

TEST(MarkupEditor, TheWholeLineEraserTakesTheStrokesItTouchesAndEmptiesThePage) {
  model::Zine z = oneSheet();
  MarkupEditor m(z, 1);
  const model::Page at = m.where();
  // The pen and the erase stroke share x = 0.2 on purpose: a rub there can reach both, yet only
  // the pen may go.
  for (const model::Stroke& s : {line("pen", 0.2), line("erase", 0.2), line("marker", 0.5, 0.1)}) {
    m.down();
    m.up(z, s);
  }
  // A reference into the zine, not a copy, so the checks below see each write.
  auto& inks = z.sheets[0].sides[0].ink;
  ASSERT_EQ(inks.at(at.i).l.size(), 3u);
  // On a page shown 200 × 300: 10 + half the stroke's width in screen pixels.
  m.down();
  EXPECT_FALSE(m.rub(z, 0.2 + 12.0 / 200, 0.5, 200, 300));  // 12 px from the pen: out of its 11 px reach
  EXPECT_TRUE(m.rub(z, 0.2 + 10.5 / 200, 0.2, 200, 300));   // the pen goes, never the eraser stroke
  ASSERT_EQ(inks.at(at.i).l.size(), 2u);
  EXPECT_EQ(inks.at(at.i).l[0].k, "erase");
  EXPECT_TRUE(m.rub(z, 0.5 + 19.0 / 200, 0.8, 200, 300));  // the wide marker reaches 20 px
  // No stroke is handed over, but the strokes now differ from the entry that down() took, so the
  // entry stays for the undo below.
  m.up(z, std::nullopt);
  ASSERT_EQ(inks.at(at.i).l.size(), 1u);
  m.stepUndo(z);
  EXPECT_EQ(inks.at(at.i).l.size(), 3u);  // one gesture, one undo

  // This goes straight to the sheet; the editor's own copy of the strokes does not follow.
  inkSet(z.sheets[0], 0, at.i, {}, std::nullopt);
  EXPECT_TRUE(inks.empty());
  inkSet(z.sheets[0], 0, at.i, {}, std::string("im1"));  // a picture alone keeps the entry
  EXPECT_EQ(inks.at(at.i).m, "im1");
}

}  // namespace
}  // namespace qf::editor
