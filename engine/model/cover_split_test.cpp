/*
 * Checks that a photo split over many covers comes out as one picture, and that applying or
 * clearing a split changes the right sheets. The geometric tests put slices into frames, through
 * applyCoverSplit or by hand, then draw each side into a DrawList and read back where chosen photo
 * pixels land. drawnInGrid turns those positions into millimetres on the grid, and expectOneImage
 * compares them with a single map taken from coverGrid.
 */
#include "engine/model/cover_split.h"

#include <cmath>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "engine/draw/draw_list.h"
#include "engine/draw/side_drawing.h"
#include "engine/model/geometry.h"

namespace qf::model {
namespace {

using draw::DrawList;
using draw::DrawOp;

constexpr double kPxPerMm = 4, nw = 3000, nh = 2000;
const draw::ImageTable kImages = {{"p", draw::PhotoPixels{{nw, nh}, {}, {}, false}}};

struct Pt {
  double x = 0, y = 0;
};

// The closing 3 and 1 reach each sheet as pad and rc, which the test of added sheets looks for.
Zine zineOf(char o, int sheets) {
  Zine z;
  Photo p;
  p.id = "p";
  p.name = "p.jpg";
  z.bank.push_back(p);
  for (int i = 0; i < sheets; ++i) z.sheets.push_back(blankSheet("Sheet " + std::to_string(i + 1), "spine", 0, "A4", o, 3, 1));
  return z;
}

// Where photo pixels land in the grid of covers (mm, from its top-left
// corner) as the side's real drawing puts them, for a cover drawn on
// `sheet` at `at` and lying in the grid's cell (column, row).
std::vector<Pt> drawnInGrid(const Zine& z, int sheet, const FrontCover& at, int column, int row,
                            const std::vector<Pt>& pixels) {
  const Sheet& s = z.sheets[size_t(sheet)];
  DrawList d;
  draw::drawSide(d, z, sheet, at.side, s.pw * kPxPerMm, s.ph * kPxPerMm, false, {}, {}, kImages);
  std::vector<Pt> out;
  for (size_t i = 0; i < d.ops().size(); ++i) {
    const DrawOp& op = d.ops()[i];
    if (op.kind != DrawOp::Kind::Image) continue;
    const draw::Affine m = d.transformAt(i);
    const PanelGeo g = pgGeo(s, at.side, at.panel);
    // The minus sign undoes the panel's turn. At 180 a point 10 mm right of the panel's centre on
    // the sheet comes back 10 mm left of the cell's centre.
    const double a = -g.turn * std::numbers::pi / 180;
    for (const Pt& p : pixels) {
      double X, Y;
      // The pixel is first placed within the op's rectangle, so x = 3000 falls on its right edge;
      // the op's own transform then takes it to the sheet.
      m.apply(op.x + p.x * op.w / nw, op.y + p.y * op.h / nh, X, Y);
      // Back from the sheet to the upright page, then into the grid.
      const double rx = X / kPxPerMm - g.cx, ry = Y / kPxPerMm - g.cy;
      out.push_back({column * g.w + g.w / 2 + rx * std::cos(a) - ry * std::sin(a),
                     row * g.h + g.h / 2 + rx * std::sin(a) + ry * std::cos(a)});
    }
  }
  return out;
}

// One picture over the whole grid: every cover's drawing places the photo by
// the same map, so the slices meet without gap or overlap.
void expectOneImage(const Zine& z, const std::vector<std::pair<int, FrontCover>>& covers, const CoverSplit& s,
                    const CoverBox& box) {
  const CoverGrid g = coverGrid(box, s.C, s.R, nw, nh, s.zm);
  const double a = s.rt * std::numbers::pi / 180;
  // Three corners settle an affine map completely; the centre and an off-centre point confirm it.
  const std::vector<Pt> pixels = {{0, 0}, {nw, 0}, {0, nh}, {nw / 2, nh / 2}, {1234, 567}};
  for (size_t k = 0; k < covers.size(); ++k) {
    SCOPED_TRACE("piece " + std::to_string(k));
    // Pieces run row by row: with C = 3, piece 4 lies in column 1, row 1.
    const auto at = drawnInGrid(z, covers[k].first, covers[k].second, int(k) % s.C, int(k) / s.C, pixels);
    ASSERT_EQ(at.size(), pixels.size());
    for (size_t i = 0; i < pixels.size(); ++i) {
      // Measured from the photo's centre, because that is the point the turn leaves in place and
      // the offset moves. With ox = 0.1 the centre is expected at 0.6 × MW.
      const double u = pixels[i].x - nw / 2, v = pixels[i].y - nh / 2;
      EXPECT_NEAR(at[i].x, g.MW / 2 + s.ox * g.MW + g.K * (u * std::cos(a) - v * std::sin(a)), 1e-6);
      EXPECT_NEAR(at[i].y, g.MH / 2 + s.oy * g.MH + g.K * (u * std::sin(a) + v * std::cos(a)), 1e-6);
    }
  }
}

TEST(CoverSplit, AppliedCoversShowOnePhotoAcrossTheGrid) {
  struct Case {
    const char* name;
    int C, R;
    double b, rd, zm, ox, oy, rt;
    char o;
  };
  const Case cases[] = {
      {"1 x 1", 1, 1, 0, 0, 1, 0, 0, 0, 'p'},
      {"2 x 2 moved and zoomed", 2, 2, 0, 0, 1.3, 0.1, -0.05, 0, 'p'},
      {"4 x 4 with space, turned", 4, 4, 2, 0, 1, 0, 0, 30, 'p'},
      {"16 in a row, smaller than the grid", 16, 1, 0, 0, 0.5, 0, 0.2, -90, 'p'},
      {"3 x 2 with space and rounding on landscape sheets", 3, 2, 4.5, 3, 2, -0.1, 0.05, 12, 'l'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Zine z = zineOf(c.o, 1);
    CoverSplit s{c.C, c.R, "p", c.b, c.rd, c.zm, c.ox, c.oy, c.rt};
    ASSERT_EQ(applyCoverSplit(z, s, nw, nh), c.C * c.R - 1);
    std::vector<std::pair<int, FrontCover>> covers;
    for (int i = 0; i < int(z.sheets.size()); ++i) covers.push_back({i, *frontCover(z.sheets[size_t(i)])});
    const CoverBox box = coverBox(z.sheets[0], covers[0].second);
    EXPECT_EQ(box.spacing, (std::array<double, 4>{c.b, c.b, c.b, c.b}));
    expectOneImage(z, covers, s, box);
    for (int k = 0; k < c.C * c.R; ++k) {
      const Frame& f = z.sheets[size_t(k)].sides[0].frames[size_t(covers[size_t(k)].second.panel)];
      EXPECT_EQ(f.mo, (CoverPiece{c.C, c.R, k}));
      EXPECT_EQ(f.rc, c.rd);
    }
  }
}

// Covers printed upside down, with a different spacing on each side of the
// page, still join into one picture.
TEST(CoverSplit, SlicesOnTurnedPanelsJoinToo) {
  const CoverSplit s{3, 2, "p", 0, 0, 1.4, 0.05, -0.1, 20};
  // Panels count row by row through the fold's four columns: 9 = 2 × 4 + 1, the second cell of the
  // third row.
  const FrontCover upsideDown{0, 9};  // page 5, printed turned
  Zine z = zineOf('p', 6);
  std::vector<std::pair<int, FrontCover>> covers;
  for (int k = 0; k < 6; ++k) {
    Sheet& sheet = z.sheets[size_t(k)];
    ASSERT_EQ(panelTurn(sheet, 0, upsideDown.panel), 180);
    Frame& f = sheet.sides[0].frames[size_t(upsideDown.panel)];
    // Four different values, so sides mixed up by the turn would shift the picture. They go in
    // before coverBox reads the frame, or the slice would be worked out for other margins.
    f.pp = std::array<double, 4>{1, 2, 3.5, 4};
    const CoverSlice slice = coverSlice(coverBox(sheet, upsideDown), s, k, nw, nh);
    f.id = "p";
    f.x = slice.x;
    f.y = slice.y;
    f.z = slice.z;
    f.r = slice.r;
    covers.push_back({k, upsideDown});
  }
  expectOneImage(z, covers, s, coverBox(z.sheets[0], upsideDown));
}

TEST(CoverSplit, ApplyAddsCoverSheetsLikeTheCurrentOne) {
  Zine z = zineOf('p', 1);
  z.sheets[0].spine = freshSpine(0, "");
  z.sheets[0].spine->t = "Run of sixteen";
  EXPECT_EQ(applyCoverSplit(z, CoverSplit{4, 4, "p"}, nw, nh), 15);
  ASSERT_EQ(z.sheets.size(), 16u);
  EXPECT_EQ(z.sheets[0].name, "Sheet 1");
  // The first sheet carries piece 1 and keeps its name, so the numbering of the added ones starts
  // at Cover 2.
  for (int k = 1; k < 16; ++k) {
    const Sheet& s = z.sheets[size_t(k)];
    EXPECT_EQ(s.name, "Cover " + std::to_string(k + 1));
    EXPECT_EQ(s.spine, z.sheets[0].spine);
    EXPECT_EQ(s.pad, 3);
    EXPECT_EQ(s.rc, 1);
  }
}

TEST(CoverSplit, MoreSheetsThanPiecesChangesOnlyTheFirst) {
  Zine z = zineOf('p', 6);
  const FrontCover front = *frontCover(z.sheets[0]);
  // This cover shows the same photo without a piece mark, which tells clearing by mark from
  // clearing by photo.
  z.sheets[5].sides[0].frames[size_t(front.panel)].id = "p";
  const Zine before = z;
  EXPECT_EQ(applyCoverSplit(z, CoverSplit{2, 2, "p"}, nw, nh), 0);
  ASSERT_EQ(z.sheets.size(), 6u);
  for (int k = 0; k < 4; ++k) EXPECT_TRUE(z.sheets[size_t(k)].sides[0].frames[size_t(front.panel)].mo);
  EXPECT_EQ(z.sheets[4], before.sheets[4]);
  EXPECT_EQ(z.sheets[5], before.sheets[5]);
  EXPECT_EQ(markedCovers(z), 4);
  EXPECT_EQ(clearCoverSplit(z), 4);
  EXPECT_EQ(markedCovers(z), 0);
  EXPECT_TRUE(z.sheets[0].sides[0].frames[size_t(front.panel)].empty());
  EXPECT_EQ(z.sheets[5], before.sheets[5]);
}

TEST(CoverSplit, SplitCoverLosesItsSplitAndOtherFoldsHaveNoCover) {
  Zine z = zineOf('p', 1);
  z.sheets.push_back(blankSheet("Mini", "mini8", 0, "A4", 'l', 0, 0));
  EXPECT_FALSE(frontCover(z.sheets[1]));
  const FrontCover front = *frontCover(z.sheets[0]);
  Frame& cover = z.sheets[0].sides[0].frames[size_t(front.panel)];
  cover.d = 'x';
  cover.parts = {Frame{}, Frame{}};
  cover.pp = std::array<double, 4>{1, 2, 3, 4};
  // The mini zine's sheet counts for nothing: one cover sheet is added.
  EXPECT_EQ(applyCoverSplit(z, CoverSplit{1, 2, "p", 1.5}, nw, nh), 1);
  const Frame& after = z.sheets[0].sides[0].frames[size_t(front.panel)];
  EXPECT_FALSE(after.split());
  EXPECT_FALSE(after.pp);
  EXPECT_EQ(after.pd, 1.5);
  // The added sheet lands at index 2, behind the mini zine, yet its name follows the piece it
  // carries rather than its place.
  EXPECT_EQ(z.sheets[2].name, "Cover 2");
}

TEST(CoverSplit, FitKeepsTheTurnedPhotoInsideTheGrid) {
  // The grid is 200 × 150 mm. Unturned, the photo at zoom 1 measures 225 × 150, so the fitting
  // zoom is 200 / 225, about 0.89.
  const CoverBox box{100, 150, 0, {}};
  for (double rt : {0.0, 30.0, 90.0, -135.0}) {
    SCOPED_TRACE(rt);
    const CoverGrid cover = coverGrid(box, 2, 1, nw, nh, 1);
    const double zm = fitZoom(cover, nw, nh, rt);
    const CoverGrid g = coverGrid(box, 2, 1, nw, nh, zm);
    const double a = rt * std::numbers::pi / 180;
    const double bw = g.K * (nw * std::fabs(std::cos(a)) + nh * std::fabs(std::sin(a)));
    const double bh = g.K * (nw * std::fabs(std::sin(a)) + nh * std::fabs(std::cos(a)));
    EXPECT_LE(bw, g.MW + 1e-9);
    EXPECT_LE(bh, g.MH + 1e-9);
    // One direction must be filled exactly, otherwise a zoom far too small would pass as well.
    EXPECT_NEAR(std::max(bw / g.MW, bh / g.MH), 1, 1e-9);
  }
  // 190 − 360 = −170; −540 + 360 = −180, which stays at the lower end instead of becoming 180.
  EXPECT_EQ(normalTurn(190), -170);
  EXPECT_EQ(normalTurn(-540), -180);
}

}  // namespace
}  // namespace qf::model
