/*
 * Exercises the sheet geometry with numbers that can be checked by hand. The first test sweeps the
 * whole fold catalogue in both orientations; the others each take a narrower topic, from spacing
 * and clamping to page turns and the trim box. Sheets come from blankSheet, whose last two
 * arguments act here as the sheet's spacing and corner radius in millimetres. Where a side is
 * drawn s.pw by s.ph, one pixel equals one millimetre and spacings compare directly.
 */
#include "engine/model/geometry.h"

#include <cmath>

#include <gtest/gtest.h>

namespace qf::model {
namespace {

// Allows for rounding in double arithmetic, where exact comparison could fail on values such as
// thirds of a width.
constexpr double kEps = 1e-9;

// Every fold, variant and orientation: the frames tile the sheet, each panel
// inset by one spacing at its edges, so neighbours are two spacings apart.
TEST(Geometry, FramesTileEveryPanelWithTheirSpacing) {
  for (const Fold& fold : folds()) {
    for (size_t vi = 0; vi < fold.v.size(); ++vi) {
      for (char o : {'p', 'l'}) {
        Sheet s = blankSheet("t", fold.id, static_cast<int>(vi), "A4", o, 3, 0);
        const Variant& v = fold.v[vi];
        // Drawn at 4 pixels per millimetre, so the 3 mm spacing becomes g = 12 pixels.
        const double W = s.pw * 4, H = s.ph * 4, u = 4, g = 3 * u;
        for (size_t si = 0; si < s.sides.size(); ++si) {
          double covered = 0;
          for (int i = 0; i < v.c * v.r; ++i) {
            SCOPED_TRACE(fold.id + " v" + std::to_string(vi) + " " + o + " side " + std::to_string(si) +
                         " panel " + std::to_string(i));
            Rect r = frameRect(s, static_cast<int>(si), i, W, H);
            Rect p = panelRect(s, i, W, H);
            // The frame's centre must lead back to its own panel, which ties cellAt to the
            // numbering used by panelRect.
            EXPECT_EQ(cellAt(v, W, H, r.x + r.w / 2, r.y + r.h / 2), i);
            EXPECT_NEAR(r.x - p.x, g, kEps);
            EXPECT_NEAR(r.y - p.y, g, kEps);
            EXPECT_NEAR(p.right() - r.right(), g, kEps);
            EXPECT_NEAR(p.bottom() - r.bottom(), g, kEps);
            EXPECT_GE(r.x, 0);
            EXPECT_LE(r.right(), W + kEps);
            EXPECT_LE(r.bottom(), H + kEps);
            // Growing the frame by g on all sides gives back its panel, so the sum must equal the
            // area of the side.
            covered += (r.w + 2 * g) * (r.h + 2 * g);
          }
          // The tolerance is wider than kEps because areas reach about a million square pixels
          // (840 × 1188 for A4) and rounding errors add up over the panels.
          EXPECT_NEAR(covered, W * H, 1e-6);
        }
      }
    }
  }
}

TEST(Geometry, PerSideSpacingFollowsThePage) {
  // Eight-page mini: panel 0 prints upside down, panel 4 upright.
  Sheet s = blankSheet("t", "mini8", 0, "A4", 'l', 0, 0);
  // Only the page's top has spacing, so the turned panel must show it at the sheet's bottom and
  // the upright one at the top.
  s.sides[0].frames[0].pp = std::array<double, 4>{5, 0, 0, 0};
  s.sides[0].frames[4].pp = std::array<double, 4>{5, 0, 0, 0};
  const double W = s.pw, H = s.ph;  // 1 px per mm
  Rect turned = frameRect(s, 0, 0, W, H), upright = frameRect(s, 0, 4, W, H);
  Rect p0 = panelRect(s, 0, W, H), p4 = panelRect(s, 4, W, H);
  EXPECT_NEAR(turned.y, p0.y, kEps);
  EXPECT_NEAR(p0.bottom() - turned.bottom(), 5, kEps);
  EXPECT_NEAR(upright.y - p4.y, 5, kEps);
  EXPECT_NEAR(p4.bottom() - upright.bottom(), 0, kEps);

  // Any quarter turn: sheet side j takes the page's side (j - k) mod 4.
  const std::array<double, 4> page{1, 2, 3, 4};
  struct Row {
    double turn;
    std::array<double, 4> sheet;
  };
  // -90 and 540 lie outside one full turn and must give the same rows as 270 and 180.
  for (const Row& row : {Row{0, {1, 2, 3, 4}}, Row{90, {4, 1, 2, 3}}, Row{180, {3, 4, 1, 2}},
                         Row{270, {2, 3, 4, 1}}, Row{-90, {2, 3, 4, 1}}, Row{540, {3, 4, 1, 2}}}) {
    EXPECT_EQ(sheetSpacing(page, row.turn), row.sheet) << row.turn;
  }
}

TEST(Geometry, SpacingFallsBackFromPpToPdToPad) {
  Sheet s = blankSheet("t", "accordion", 0, "A4", 'l', 2, 3);
  Frame f;
  EXPECT_EQ(pageSpacing(f, s), (std::array<double, 4>{2, 2, 2, 2}));
  // The same frame gains one field at a time and keeps the earlier ones, so each step shows which
  // field outranks the others.
  f.pd = 6;
  EXPECT_EQ(pageSpacing(f, s), (std::array<double, 4>{6, 6, 6, 6}));
  EXPECT_EQ(frameGap(f, s), 6);
  f.pp = std::array<double, 4>{1, 0, 9, 0};
  EXPECT_EQ(pageSpacing(f, s), (std::array<double, 4>{1, 0, 9, 0}));
  EXPECT_EQ(frameGap(f, s), 6);  // per-side spacing never changes the gap between parts
  EXPECT_EQ(frameCornerMm(f, s), 3);
  // 200 mm is more than half of either side of A4, so the drawn radius has to be capped by the
  // frame's size.
  f.rc = 200;
  s.sides[0].frames[1] = f;
  Rect r = frameRect(s, 0, 1, s.pw, s.ph);
  EXPECT_NEAR(frameRadius(s, 0, 1, s.pw, s.ph), std::min(r.w, r.h) / 2, kEps);
}

TEST(Geometry, TinyPanelsKeepOnePixel) {
  // 20 mm on every side takes 40 mm from each direction, which uses up this fold's panels on A6,
  // so both sizes drop to the 1-pixel floor.
  Sheet s = blankSheet("t", "blizzard", 0, "A6", 'p', 20, 0);
  Rect r = frameRect(s, 0, 5, s.pw, s.ph);
  EXPECT_EQ(r.w, 1);
  EXPECT_EQ(r.h, 1);
}

TEST(Geometry, CellsUnderPointsClampIntoTheGrid) {
  const Variant& v = findFold("map")->v[1];  // 3 × 3
  struct Row {
    double sx, sy;
    int cell;
  };
  // For {1, 0.5} the column floors to 3 and clamps to 2, and the row is 1, giving 1 * 3 + 2 = 5.
  // For {-0.2, 1.4} the column clamps to 0 and the row to 2, giving 6. A point on the line at 2/3
  // belongs to the panel on its right.
  for (const Row& row : {Row{0, 0, 0}, Row{1, 0.5, 5}, Row{1, 1, 8}, Row{-0.2, 1.4, 6}, Row{0.34, 0.66, 4},
                         Row{2.0 / 3, 0, 2}}) {
    EXPECT_EQ(cellAtFraction(v, row.sx, row.sy), row.cell) << row.sx << "," << row.sy;
  }
  EXPECT_EQ(cellAt(v, 300, 300, 300, 150), 5);
}

TEST(Geometry, PageFractionsRoundTripOnEveryTurn) {
  const Variant& v = findFold("mini8")->v[0];
  struct Row {
    double turn;
    PagePoint page;  // of sheet point (0.25 + 0.1 / 4, 0.2 / 2) in panel 1
  };
  // Panel 1 spans x 0.25 … 0.5, y 0 … 0.5; the point is at a = 0.1, b = 0.2 inside it.
  for (const Row& row : {Row{0, {0.1, 0.2}}, Row{180, {0.9, 0.8}}, Row{90, {0.8, 0.1}}, Row{270, {0.2, 0.9}}}) {
    // On the 4 × 2 grid, 0.275 * 4 - 1 = 0.1 across and 0.1 * 2 - 0 = 0.2 down.
    PagePoint p = toPg(v, 1, row.turn, 0.25 + 0.1 / 4, 0.2 / 2);
    EXPECT_NEAR(p.x, row.page.x, kEps) << row.turn;
    EXPECT_NEAR(p.y, row.page.y, kEps) << row.turn;
    PagePoint back = fromPg(v, 1, row.turn, p.x, p.y);
    EXPECT_NEAR(back.x, 0.25 + 0.1 / 4, kEps);
    EXPECT_NEAR(back.y, 0.1, kEps);
  }
}

TEST(Geometry, PanelGeometryForPageViews) {
  Sheet s = blankSheet("t", "french", 0, "A4", 'p', 0, 0);
  // On this 2 × 2 grid panel 1 is top right and panel 2 bottom left. The half turn of panel 1
  // leaves its width and height unswapped.
  PanelGeo top = pgGeo(s, 0, 1), bottom = pgGeo(s, 0, 2);
  EXPECT_NEAR(top.cx, 157.5, kEps);
  EXPECT_NEAR(top.cy, 74.25, kEps);
  EXPECT_EQ(top.turn, 180);
  EXPECT_EQ(bottom.turn, 0);
  EXPECT_NEAR(top.w, 105, kEps);
  EXPECT_NEAR(top.h, 148.5, kEps);
}

TEST(Geometry, TrimBox) {
  auto box = trimGeo(210, 297, {0, 0, 0, 0}, 1.5);
  ASSERT_TRUE(box);
  // Width decides here, as 207 / 210 is below 294 / 297; the height left over is shared above and
  // below the box.
  const double s = std::min(207.0 / 210, 294.0 / 297);
  EXPECT_NEAR(box->s, s, kEps);
  EXPECT_NEAR(box->w, 210 * s, kEps);
  EXPECT_NEAR(box->h, 297 * s, kEps);
  EXPECT_NEAR(box->x, 1.5 + (207 - 210 * s) / 2, kEps);
  EXPECT_NEAR(box->y, 1.5 + (294 - 297 * s) / 2, kEps);

  // Unequal margins show the order top, right, bottom, left: 297 - 4 - 20 = 273 and 210 - 10 - 6 =
  // 194. The box is centred in that area, not on the paper.
  auto shifted = trimGeo(297, 210, {10, 4, 6, 20}, 0);
  ASSERT_TRUE(shifted);
  EXPECT_NEAR(shifted->s, std::min(273.0 / 297, 194.0 / 210), kEps);
  EXPECT_NEAR(shifted->y, 10 + (194 - 210 * shifted->s) / 2, kEps);

  // 10 mm or less of printable width or height: no box.
  EXPECT_FALSE(trimGeo(100, 100, {0, 45, 0, 42}, 1.5));      // aw = 10
  EXPECT_TRUE(trimGeo(100, 100, {0, 45, 0, 41.9}, 1.5));     // aw = 10.1
  // Here the height fails: 100 - 80 - 10 - 3 leaves 7 mm.
  EXPECT_FALSE(trimGeo(100, 100, {80, 0, 10, 0}, 1.5));

  // From the settings: off gives no box; on uses the margins and bleed, with
  // 1.5 mm of bleed when none is set.
  EXPECT_FALSE(printTrim(nlohmann::json::object(), 210, 297));
  EXPECT_FALSE(printTrim({{"mgOn", false}, {"mg", {1, 1, 1, 1}}}, 210, 297));
  auto fromSettings = printTrim({{"mgOn", true}}, 210, 297);
  ASSERT_TRUE(fromSettings);
  EXPECT_NEAR(fromSettings->x, box->x, kEps);
  // A bleed of 0 counts as set and must not fall back to the default.
  auto withMargins = printTrim({{"mgOn", true}, {"mg", {10, 4, 6, 20}}, {"bl", 0}}, 297, 210);
  ASSERT_TRUE(withMargins);
  EXPECT_NEAR(withMargins->s, shifted->s, kEps);
}

TEST(Geometry, TrimLine) {
  EXPECT_EQ(trimLine(true, "A4", 210, 297, {0, 0, 0, 0}, 1.5),
            "On: the A4 sheet prints at 207.0 × 292.8 mm (99%), inside the area your printer can reach. Small "
            "black marks show where to trim; the 1.5 mm of extra picture past them is cut off. Trim first, then "
            "cut and fold as usual.");
  // 148 - 140 - 3 leaves 5 mm of height, so there is no box.
  EXPECT_EQ(trimLine(true, "A6", 105, 148, {70, 0, 70, 0}, 1.5), "Margins are too big for this paper.");
  EXPECT_EQ(trimLine(false, "A4", 210, 297, {0, 0, 0, 0}, 1.5),
            "Off: pages print edge to edge; your printer will clip whatever it cannot reach.");
  // The scale is 147 / 148, so the height becomes 210 * 147 / 148, about 208.6.
  EXPECT_EQ(trimLine({{"mgOn", true}, {"bl", 0.5}}, "A5", 148, 210),
            "On: the A5 sheet prints at 147.0 × 208.6 mm (99%), inside the area your printer can reach. Small "
            "black marks show where to trim; the 0.5 mm of extra picture past them is cut off. Trim first, then "
            "cut and fold as usual.");
}

}  // namespace
}  // namespace qf::model
