/*
 * Records one side of an A4 sheet into a draw list and reads the strokes back, so the fitting and
 * the guides are checked without any raster. look() gathers the strokes in drawing order, and the
 * table test then compares the final one with a rectangle computed from the same margins and
 * bleed. At one pixel per millimetre the expected coordinates are plain millimetres.
 */
#include "engine/output/export_side.h"

#include <gtest/gtest.h>

#include "engine/draw/draw_list.h"

namespace qf::output {
namespace {

using nlohmann::json;

struct Seen {
  std::vector<const draw::DrawOp*> strokes;
  int marks = 0;  // black trim-mark strokes
};

// The result points into the list's own operations, so the list must outlive it and must not grow
// meanwhile. k is pixels per millimetre and scales the 0.22 mm mark width.
Seen look(const draw::DrawList& list, double k) {
  Seen s;
  for (const auto& op : list.ops())
    if (op.kind == draw::DrawOp::Kind::Stroke) {
      s.strokes.push_back(&op);
      s.marks += op.stroke.color == draw::Color{0, 0, 0, 255} && std::abs(op.stroke.width - 0.22 * k) < 1e-9;
    }
  return s;
}

// Four corners are stored as x, y pairs, so indices 0, 1 and 4, 5 are opposite corners and fix the
// whole upright rectangle.
void expectRect(const draw::DrawOp& op, double x, double y, double w, double h) {
  const auto& p = op.path.points();
  ASSERT_EQ(p.size(), 8u);
  EXPECT_NEAR(p[0], x, 1e-9);
  EXPECT_NEAR(p[1], y, 1e-9);
  EXPECT_NEAR(p[4], x + w, 1e-9);
  EXPECT_NEAR(p[5], y + h, 1e-9);
}

// An A4 landscape mini zine at 25.4 dpi: one pixel per millimetre.
TEST(ExportSide, FitsToThePrinterOverATableOfMargins) {
  model::Zine zine;
  zine.sheets.push_back(model::blankSheet("S", "mini8", 0, "A4", 'l', 3, 0));
  const double W = 297, H = 210;
  const double fw = 297.0 * 197 / 210;  // 5 mm margins, 1.5 mm bleed: the height limits
  struct Case {
    json settings;
    bool fitted;
    int marks;
  };
  const std::vector<Case> cases = {
      {json::object(), false, 0},
      {{{"mgOn", false}, {"mg", {5, 5, 5, 5}}}, false, 0},
      {{{"mgOn", true}, {"mg", {5, 5, 5, 5}}}, true, 8 + 6 + 2},
      {{{"mgOn", true}, {"mg", {5, 5, 5, 5}}, {"bl", 0}}, true, 0},
      // 7 mm left across: too little room, edge to edge with the ordinary outline.
      {{{"mgOn", true}, {"mg", {100, 0, 100, 0}}}, false, 0},
  };
  for (const Case& c : cases) {
    draw::DrawList list;
    const ExportSettings settings = exportSettings(c.settings);
    drawExportSide(list, zine, 0, 0, 25.4, settings, {});
    const Seen seen = look(list, 1);
    ASSERT_GE(seen.strokes.size(), 2u) << c.settings.dump();
    EXPECT_EQ(seen.marks, c.marks) << c.settings.dump();
    const draw::DrawOp& last = *seen.strokes.back();
    if (c.fitted) {
      const double bl = settings.bl;
      // With 1.5 mm bleed, 297 - 10 - 3 leaves 284 mm across; the side takes 278.61 of it, so x is
      // 5 + 1.5 + 2.69 = 9.19.
      const double x = 5 + bl + (297 - 10 - 2 * bl - fw * (210 - 10 - 2 * bl) / 197) / 2;
      const double w = fw * (210 - 10 - 2 * bl) / 197, h = 210 - 10 - 2 * bl;
      EXPECT_EQ(last.stroke.color, (draw::Color{0x44, 0x44, 0x44, 255}));
      EXPECT_EQ(seen.strokes[seen.strokes.size() - 2]->stroke.color, (draw::Color{255, 255, 255, 255}));
      expectRect(last, x, 5 + bl, w, h);
    } else {
      EXPECT_EQ(last.stroke.color, (draw::Color{0xB8, 0xB8, 0xB8, 255})) << c.settings.dump();
      expectRect(last, 0.06, 0.06, W - 0.12, H - 0.12);
    }
  }
}

}  // namespace
}  // namespace qf::output
