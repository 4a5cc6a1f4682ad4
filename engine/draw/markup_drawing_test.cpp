/*
 * Checks markup drawing by recording it into a DrawList and inspecting the operations by kind. The
 * tests go from the smallest piece outwards: single strokes per tool, then one page's layer with
 * and without an eraser, then a panel of a real sheet that prints upside down. Expected widths and
 * positions are worked out by hand from the page size and the fractions stored in the strokes.
 */
#include "engine/draw/markup_drawing.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/draw/draw_list.h"
#include "engine/model/folds.h"
#include "engine/model/geometry.h"

namespace qf::draw {
namespace {

using Kind = DrawOp::Kind;

// Each point is x, y and pressure. At the default width of 0.01, a page whose short side is 200
// gives 2 pixels at pressure 1.
model::Stroke stroke(const std::string& k, std::vector<std::array<double, 3>> p, double w = 0.01) {
  model::Stroke s;
  s.k = k;
  s.c = "#E5472F";
  s.w = w;
  s.p = std::move(p);
  return s;
}

// The pointers lead into the list's own storage, so they hold only while the list lives and
// nothing more is recorded.
std::vector<const DrawOp*> opsOf(const DrawList& d, Kind kind) {
  std::vector<const DrawOp*> out;
  for (const DrawOp& op : d.ops())
    if (op.kind == kind) out.push_back(&op);
  return out;
}

TEST(MarkupDrawing, EachToolDrawsItsPiecesAtItsWidthAndTone) {
  struct Case {
    const char* name;
    model::Stroke s;
    std::vector<double> widths;  // of each stroked piece, in pixels
    double alpha;                // -1: none set
    bool erases;
  };
  // A 400 × 200 page: widths are shares of its short side, 200 pixels.
  const std::vector<Case> cases = {
      {"pen: a dot, then pieces at the mean pressure of their ends",
       stroke("pen", {{0.1, 0.1, 1}, {0.2, 0.1, 2}, {0.3, 0.1, 0.15}}), {2, 3, 2.15}, -1, false},
      {"pencil: the same pieces, faint", stroke("pencil", {{0.1, 0.1, 1}, {0.2, 0.2, 1}}), {2, 2}, 0.7, false},
      {"marker: one path through all points", stroke("marker", {{0.1, 0.1, 1}, {0.5, 0.5, 2}, {0.1, 0.5, 1}}, 0.03),
       {6}, 0.42, false},
      {"marker: a single point is a dot", stroke("marker", {{0.5, 0.5, 1}}), {2}, 0.42, false},
      {"eraser: clears as a pen draws", stroke("erase", {{0.1, 0.1, 1}, {0.2, 0.2, 1}}, 0.05), {10, 10}, -1, true},
      {"no points: nothing", stroke("pen", {}), {}, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DrawList d;
    paintStroke(d, c.s, 400, 200);
    std::vector<double> widths;
    for (const DrawOp* op : opsOf(d, Kind::Stroke)) {
      widths.push_back(op->stroke.width);
      EXPECT_TRUE(op->stroke.round);
      EXPECT_EQ(op->stroke.color, Color::parse("#E5472F"));
    }
    ASSERT_EQ(widths.size(), c.widths.size());
    for (size_t i = 0; i < widths.size(); ++i) EXPECT_NEAR(widths[i], c.widths[i], 1e-9);
    // An alpha operation carries its value in x. A stroke may set it once at most, and pens and
    // erasers leave it alone.
    auto alphas = opsOf(d, Kind::Alpha);
    if (c.alpha < 0) {
      EXPECT_TRUE(alphas.empty());
    } else {
      ASSERT_EQ(alphas.size(), 1u);
      EXPECT_DOUBLE_EQ(alphas[0]->x, c.alpha);
    }
    EXPECT_EQ(!opsOf(d, Kind::Erase).empty(), c.erases);
  }
  // The marker's path runs through its points in page pixels.
  DrawList d;
  paintStroke(d, cases[2].s, 400, 200);
  // The y fractions scale by the height and the x fractions by the width: (0.5, 0.5) becomes (200,
  // 100). Pressure leaves no trace in the path.
  EXPECT_EQ(opsOf(d, Kind::Stroke)[0]->path.points(), (std::vector<double>{40, 20, 200, 100, 40, 100}));
}

TEST(MarkupDrawing, AnEraserPutsThePageMarkupOnALayerOfItsOwn) {
  model::Ink ink;
  ink.m = "i1";
  ink.l = {stroke("pen", {{0.5, 0.5, 1}})};
  DrawList plain;
  inkLayer(plain, ink, 300, 200);
  EXPECT_TRUE(opsOf(plain, Kind::Layer).empty());
  ASSERT_EQ(opsOf(plain, Kind::Image).size(), 1u);
  EXPECT_EQ(opsOf(plain, Kind::Image)[0]->image.id, "i1");
  EXPECT_EQ(opsOf(plain, Kind::Image)[0]->w, 300);

  ink.l.push_back(stroke("erase", {{0.5, 0.5, 1}}));
  DrawList layered;
  inkLayer(layered, ink, 300, 200);
  const auto& ops = layered.ops();
  ASSERT_FALSE(ops.empty());
  // The layer has to open before the picture and close after the last stroke; otherwise erasing
  // could reach what lies beneath the markup.
  EXPECT_EQ(ops.front().kind, Kind::Layer);
  EXPECT_EQ(ops.back().kind, Kind::EndLayer);
  EXPECT_EQ(opsOf(layered, Kind::Image).size(), 1u);  // the picture is on the layer the eraser rubs
}

TEST(MarkupDrawing, APageOfATurnedPanelIsDrawnTurnedAndClippedToIt) {
  model::Sheet sheet = model::blankSheet("S", "mini8", 0, "A4", 'l', 0, 0);
  // Mini zines print their top row upside down.
  int turned = -1;
  // Searches for the turned panel instead of fixing its index; the assertion after the loop stops
  // the test if there is none.
  for (int i = 0; i < 8 && turned < 0; ++i)
    if (model::panelTurn(sheet, 0, i) == 180) turned = i;
  ASSERT_GE(turned, 0);
  // Indexing the map creates the panel's entry, so this panel alone has markup.
  sheet.sides[0].ink[turned].l = {stroke("pen", {{0, 0, 1}})};
  DrawList d;
  paintInk(d, sheet, 0, turned, 800, 800 * 210 / 297.0);
  const auto strokes = opsOf(d, Kind::Stroke);
  ASSERT_EQ(strokes.size(), 1u);
  // The page's top-left corner lands on the panel's bottom-right corner.
  const model::Rect cell = model::panelRect(sheet, turned, 800, 800 * 210 / 297.0);
  double x = 0, y = 0;
  // The stroke pointer minus the start of the list gives the operation's index, which
  // transformAt() needs.
  d.transformAt(static_cast<size_t>(strokes[0] - d.ops().data())).apply(0, 0, x, y);
  EXPECT_NEAR(x, cell.x + cell.w, 1e-6);
  EXPECT_NEAR(y, cell.y + cell.h, 1e-6);
  EXPECT_EQ(opsOf(d, Kind::Clip).size(), 1u);
  DrawList none;
  // The neighbouring panel has no entry, so paintInk() returns before it saves any state and the
  // list stays empty. The remainder keeps the index within the eight panels.
  paintInk(none, sheet, 0, (turned + 1) % 8, 800, 600);
  EXPECT_TRUE(none.ops().empty());
}

}  // namespace
}  // namespace qf::draw
