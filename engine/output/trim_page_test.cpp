#include "engine/output/trim_page.h"

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "engine/draw/draw_list.h"

namespace qf::output {
namespace {

constexpr draw::Color marker{0x12, 0x34, 0x56, 255};

struct Box {
  double x0, y0, x1, y1;
};

Box bounds(const std::vector<double>& pts) {
  Box b{1e300, 1e300, -1e300, -1e300};
  for (size_t i = 0; i + 1 < pts.size(); i += 2) {
    b.x0 = std::min(b.x0, pts[i]);
    b.x1 = std::max(b.x1, pts[i]);
    b.y0 = std::min(b.y0, pts[i + 1]);
    b.y1 = std::max(b.y1, pts[i + 1]);
  }
  return b;
}

void expectBox(const Box& got, const Box& want, const std::string& what) {
  EXPECT_NEAR(got.x0, want.x0, 1e-9) << what;
  EXPECT_NEAR(got.y0, want.y0, 1e-9) << what;
  EXPECT_NEAR(got.x1, want.x1, 1e-9) << what;
  EXPECT_NEAR(got.y1, want.y1, 1e-9) << what;
}

// A 3 × 2 side on a 600 × 400 raster, fitted into a box with the bleed given.
struct Fitted {
  double W = 600, H = 400;
  FittedArea area;
  draw::DrawList list;
  explicit Fitted(double bleedMm) {
    const model::TrimBox box{12, 10.5, 126, 84, bleedMm, 0.84};  // mm, on a 150 × 100 mm sheet
    area = fittedArea(box, 150, W);
    trimPage(list, area, W, H, 3, 2, [&](draw::Painter& p) { p.fillRect(0, 0, W, H, marker); });
  }
};

TEST(TrimPage, SideGoesIntoTheBoxAndItsEdgesIntoTheBleed) {
  Fitted s(1.5);
  const double k = 4, X = 48, Y = 42, w = 504, h = 336, b = 6;
  EXPECT_EQ(s.area.k, k);
  expectBox({s.area.box.x, s.area.box.y, s.area.box.right(), s.area.box.bottom()}, {X, Y, X + w, Y + h}, "box");
  EXPECT_EQ(s.area.bleed, b);

  const auto& ops = s.list.ops();
  ASSERT_FALSE(ops.empty());
  EXPECT_EQ(ops[0].kind, draw::DrawOp::Kind::Fill);  // white paper first
  EXPECT_EQ(ops[0].color, (draw::Color{255, 255, 255, 255}));
  expectBox(bounds(ops[0].path.points()), {0, 0, s.W, s.H}, "paper");

  // Each drawing of the side is clipped to one region; the side's band that
  // shows there (all of it across, one fitted pixel deep at an edge) must
  // map exactly onto that region.
  const double px = s.W / w, py = s.H / h;  // one fitted pixel in side pixels
  Box clip{};
  int drawings = 0;
  for (size_t i = 0; i < ops.size(); ++i) {
    if (ops[i].kind == draw::DrawOp::Kind::Clip) clip = bounds(ops[i].path.points());
    if (ops[i].kind != draw::DrawOp::Kind::Fill || ops[i].color != marker) continue;
    ++drawings;
    const Box band{clip.x1 <= X + 1e-9 ? 0 : clip.x0 >= X + w - 1e-9 ? s.W - px : 0,
                   clip.y1 <= Y + 1e-9 ? 0 : clip.y0 >= Y + h - 1e-9 ? s.H - py : 0,
                   clip.x1 <= X + 1e-9 ? px : s.W, clip.y1 <= Y + 1e-9 ? py : s.H};
    const draw::Affine t = s.list.transformAt(i);
    Box mapped{};
    t.apply(band.x0, band.y0, mapped.x0, mapped.y0);
    t.apply(band.x1, band.y1, mapped.x1, mapped.y1);
    expectBox(mapped, clip, "drawing " + std::to_string(drawings));
    // Regions: the box, four strips b deep and four b × b corners.
    const double cw = clip.x1 - clip.x0, ch = clip.y1 - clip.y0;
    EXPECT_TRUE((cw == w || cw == b) && (ch == h || ch == b)) << cw << " × " << ch;
  }
  EXPECT_EQ(drawings, 9);
}

TEST(TrimPage, MarksLieInTheBleedWhiteUnderBlack) {
  Fitted s(1.5);
  const double k = 4, X = 48, Y = 42, w = 504, h = 336, b = 6;
  std::vector<const draw::DrawOp*> strokes;
  for (const auto& op : s.list.ops())
    if (op.kind == draw::DrawOp::Kind::Stroke) strokes.push_back(&op);
  // Eight at the corners, two for each of the 2 inner columns and 1 inner row.
  ASSERT_EQ(strokes.size(), 2u * (8 + 4 + 2));
  int inner = 0;
  for (size_t i = 0; i < strokes.size(); i += 2) {
    const auto& white = *strokes[i];
    const auto& black = *strokes[i + 1];
    EXPECT_EQ(white.stroke.color, (draw::Color{255, 255, 255, 255}));
    EXPECT_DOUBLE_EQ(white.stroke.width, 0.55 * k);
    EXPECT_EQ(black.stroke.color, (draw::Color{0, 0, 0, 255}));
    EXPECT_DOUBLE_EQ(black.stroke.width, 0.22 * k);
    EXPECT_EQ(white.path.points(), black.path.points());
    const Box m = bounds(black.path.points());
    // Inside the bleed's outer edge, and never over the box's inside.
    EXPECT_TRUE(m.x0 >= X - b - 1e-9 && m.x1 <= X + w + b + 1e-9 && m.y0 >= Y - b - 1e-9 && m.y1 <= Y + h + b + 1e-9);
    EXPECT_TRUE(m.x1 <= X + 1e-9 || m.x0 >= X + w - 1e-9 || m.y1 <= Y + 1e-9 || m.y0 >= Y + h - 1e-9);
    const double length = (m.x1 - m.x0) + (m.y1 - m.y0);
    if (std::abs(length - 0.6 * b) < 1e-9) {
      ++inner;
      const bool onColumn = std::abs(m.x0 - (X + w / 3)) < 1e-9 || std::abs(m.x0 - (X + 2 * w / 3)) < 1e-9;
      const bool onRow = std::abs(m.y0 - (Y + h / 2)) < 1e-9;
      EXPECT_TRUE(onColumn || onRow);
    } else {
      EXPECT_NEAR(length, b, 1e-9);
    }
  }
  EXPECT_EQ(inner, 6);
}

TEST(TrimPage, NoBleedNoStripsNoMarks) {
  Fitted s(0);
  int drawings = 0, strokes = 0;
  for (const auto& op : s.list.ops()) {
    drawings += op.kind == draw::DrawOp::Kind::Fill && op.color == marker;
    strokes += op.kind == draw::DrawOp::Kind::Stroke;
  }
  EXPECT_EQ(drawings, 1);
  EXPECT_EQ(strokes, 0);
}

}  // namespace
}  // namespace qf::output
