/*
 * Draws fold diagrams into a DrawList and checks the recorded operations instead of pixels. The
 * helpers find operations by kind and map their points through the transform in effect, so the
 * expectations can be stated in the coordinates of the whole side. The tests rely on recording
 * order: the ground comes first, each panel's rectangle comes directly before its label, and the
 * strokes follow the last label with the outline at the end. Expected positions are worked out
 * from the width, the ratio and the panel grid.
 */
#include "engine/draw/fold_diagram.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/draw/draw_list.h"
#include "engine/error.h"

namespace qf::draw {
namespace {

using Kind = DrawOp::Kind;

const model::Variant& variant(const char* id, int vi = 0) {
  const model::Fold* f = model::findFold(id);
  EXPECT_NE(f, nullptr) << id;
  return f->v.at(vi);
}

// Gives positions in ascending order rather than the operations themselves, because the tests also
// need the transform at an operation and the operation just before it.
std::vector<size_t> indicesOf(const DrawList& d, Kind kind) {
  std::vector<size_t> out;
  for (size_t i = 0; i < d.ops().size(); ++i)
    if (d.ops()[i].kind == kind) out.push_back(i);
  return out;
}

// Where the painter puts a point given in the coordinates in effect at op i.
void mapped(const DrawList& d, size_t i, double x, double y, double& ox, double& oy) {
  d.transformAt(i).apply(x, y, ox, oy);
}

TEST(FoldDiagram, Mini8PanelsLabelsAndLines) {
  DrawList d;
  // Panels here are 45 wide and about 63.6 high, so the width is the shorter side and sets the
  // label size: 45 × 0.3 = 13.5.
  const double W = 180, ratio = 210.0 / 297, H = W * ratio, pw = W / 4, ph = H / 2;
  foldDiagramSide(d, variant("mini8"), 0, ratio, W);
  const auto& ops = d.ops();

  // White ground first, over the whole side.
  ASSERT_FALSE(ops.empty());
  EXPECT_EQ(ops[0].kind, Kind::Fill);
  EXPECT_EQ(ops[0].color, (Color{255, 255, 255, 255}));
  EXPECT_EQ(ops[0].path.points(), Path().rect(0, 0, W, H).points());

  // Labels in recording order, row by row from the top left. The first four are the row printed
  // upside down.
  const std::vector<std::string> labels = {"5", "4", "3", "2", "6", "7", "8", "1"};
  const auto texts = indicesOf(d, Kind::Text);
  ASSERT_EQ(texts.size(), labels.size());
  for (size_t k = 0; k < texts.size(); ++k) {
    SCOPED_TRACE(labels[k]);
    const DrawOp& t = ops[texts[k]];
    const bool turned = k < 4;
    EXPECT_EQ(t.text, labels[k]);
    EXPECT_EQ(t.style.font.family, "Fraunces");
    EXPECT_EQ(t.style.font.weight, 600);
    EXPECT_DOUBLE_EQ(t.style.font.size, std::min(pw, ph) * 0.3);
    EXPECT_EQ(t.style.align, Align::Center);
    EXPECT_EQ(t.style.baseline, Baseline::Middle);
    // The label sits at its panel's centre, upside down on the turned row.
    const Affine m = d.transformAt(texts[k]);
    double cx, cy;
    m.apply(t.x, t.y, cx, cy);
    EXPECT_NEAR(cx, (k % 4 + 0.5) * pw, 1e-9);
    EXPECT_NEAR(cy, (k / 4 + 0.5) * ph, 1e-9);
    // A half turn negates both diagonal terms of the matrix, and an upright panel leaves them at
    // 1. The tolerance absorbs the rounding in the sine and cosine of pi.
    EXPECT_NEAR(m.a, turned ? -1 : 1, 1e-9);
    EXPECT_NEAR(m.d, turned ? -1 : 1, 1e-9);
    // Just before the label: the panel's inner rectangle, 3 points in.
    const DrawOp& panel = ops[texts[k] - 1];
    ASSERT_EQ(panel.kind, Kind::Fill);
    EXPECT_EQ(panel.color, Color::parse(turned ? "#F2B63255" : "#2F9E8F22"));
    double x0, y0, x1, y1;
    // points() is a flat list of x, y pairs, so 0 and 1 hold the rectangle's first corner and 4
    // and 5 the opposite one.
    mapped(d, texts[k] - 1, panel.path.points()[0], panel.path.points()[1], x0, y0);
    mapped(d, texts[k] - 1, panel.path.points()[4], panel.path.points()[5], x1, y1);
    // The half turn swaps the two corners, so the smaller and larger values are compared rather
    // than first and second. For column 1 the rectangle spans 48 to 87.
    EXPECT_NEAR(std::min(x0, x1), (k % 4) * pw + 3, 1e-9);
    EXPECT_NEAR(std::max(x0, x1), (k % 4 + 1) * pw - 3, 1e-9);
    EXPECT_NEAR(std::min(y0, y1), (k / 4) * ph + 3, 1e-9);
    EXPECT_NEAR(std::max(y0, y1), (k / 4 + 1) * ph - 3, 1e-9);
  }

  // After the panels, untransformed: three column folds, one row fold, the
  // slit, then the outline.
  const auto strokes = indicesOf(d, Kind::Stroke);
  ASSERT_EQ(strokes.size(), 6u);
  EXPECT_GT(strokes[0], texts.back());
  const std::vector<std::vector<double>> lines = {
      {pw, 0, pw, H}, {2 * pw, 0, 2 * pw, H}, {3 * pw, 0, 3 * pw, H}, {0, ph, W, ph}, {pw, ph, 3 * pw, ph}};
  for (size_t k = 0; k < lines.size(); ++k) {
    SCOPED_TRACE(k);
    const DrawOp& s = ops[strokes[k]];
    const Affine m = d.transformAt(strokes[k]);
    // Compared exactly, since the panels' translations and rotations have been restored and no
    // rounding should be left over.
    EXPECT_EQ(m.a, 1);
    EXPECT_EQ(m.e, 0);
    EXPECT_EQ(s.path.points(), lines[k]);
    if (k < 4) {
      EXPECT_EQ(s.stroke.color, Color::parse("#999999"));
      EXPECT_DOUBLE_EQ(s.stroke.width, 1.2);
      ASSERT_EQ(s.stroke.dash.size(), 2u);
      EXPECT_DOUBLE_EQ(s.stroke.dash[0], 4.8);
      EXPECT_DOUBLE_EQ(s.stroke.dash[1], 3.6);
    } else {
      EXPECT_EQ(s.stroke.color, Color::parse("#E5472F"));
      EXPECT_DOUBLE_EQ(s.stroke.width, 2.64);
      EXPECT_TRUE(s.stroke.dash.empty());
    }
  }
  const DrawOp& outline = ops[strokes[5]];
  EXPECT_EQ(outline.stroke.color, Color::parse("#1E1A16"));
  EXPECT_DOUBLE_EQ(outline.stroke.width, 1.5);
  EXPECT_TRUE(outline.stroke.dash.empty());
  // The outline must be the very last operation, so that neither the panels nor the guides cover
  // it.
  EXPECT_EQ(strokes[5], ops.size() - 1);

  // Every save is matched, so the list leaves the caller's state as it was.
  EXPECT_EQ(indicesOf(d, Kind::Save).size(), indicesOf(d, Kind::Restore).size());
}

TEST(FoldDiagram, GatefoldBackLabelsAreSingleLinesSizedByLength) {
  DrawList d;
  const double W = 230, ratio = 0.5, pw = W / 4, ph = W * ratio;
  foldDiagramSide(d, variant("gatefold"), 1, ratio, W);
  std::vector<std::string> labels;
  for (size_t i : indicesOf(d, Kind::Text)) {
    const DrawOp& t = d.ops()[i];
    labels.push_back(t.text);
    EXPECT_EQ(t.text.find('\n'), std::string::npos);
    // Each of these labels has more than three characters, "Back" being the shortest with four, so
    // the small size applies: 57.5 × 0.15 = 8.625.
    EXPECT_DOUBLE_EQ(t.style.font.size, std::min(pw, ph) * 0.15) << t.text;
  }
  EXPECT_EQ(labels, (std::vector<std::string>{"Cover R", "Back", "Back", "Cover L"}));
  // A one-row fold has only column folds and no cuts: 3 folds and the outline.
  EXPECT_EQ(indicesOf(d, Kind::Stroke).size(), 4u);
  // Sides count from 0 and this fold has two, so index 2 is the first one out of range.
  EXPECT_THROW(foldDiagramSide(d, variant("gatefold"), 2, ratio, W), qf::Error);
}

TEST(FoldDiagram, SpineCutsAndLabelSizes) {
  DrawList d;
  const double W = 180, ratio = 297.0 / 210, H = W * ratio, pw = W / 4, ph = H / 4;
  foldDiagramSide(d, variant("spine"), 0, ratio, W);
  std::vector<std::vector<double>> cuts;
  for (size_t i : indicesOf(d, Kind::Stroke)) {
    const Stroke& s = d.ops()[i].stroke;
    if (s.color == Color::parse("#E5472F")) {
      EXPECT_DOUBLE_EQ(s.width, 2.64);
      cuts.push_back(d.ops()[i].path.points());
    }
  }
  // The first and third cuts stop one panel short of the right edge and the second starts one
  // panel in from the left, which leaves the four rows joined as one winding strip.
  EXPECT_EQ(cuts, (std::vector<std::vector<double>>{
                      {0, ph, 3 * pw, ph}, {pw, 2 * ph, 4 * pw, 2 * ph}, {0, 3 * ph, 3 * pw, 3 * ph}}));
  const double small = std::min(pw, ph) * 0.15, big = std::min(pw, ph) * 0.3;
  for (size_t i : indicesOf(d, Kind::Text)) {
    const DrawOp& t = d.ops()[i];
    EXPECT_DOUBLE_EQ(t.style.font.size, t.text == "Back" || t.text == "Front" ? small : big) << t.text;
  }
}

TEST(FoldDiagram, CountsCharactersNotBytesForLabelSize) {
  model::Variant v;
  // Only the sides are filled in, so the grid keeps its defaults. The size of 30 expected below
  // needs them to be one column by one row.
  v.s.push_back(model::Side{{model::Cell{"Dés", 0}}, {}});
  DrawList d;
  foldDiagramSide(d, v, 0, 1, 100);
  const auto texts = indicesOf(d, Kind::Text);
  ASSERT_EQ(texts.size(), 1u);
  // "Dés" has three characters in four bytes. Counting bytes would pass the limit of three and
  // give 15 instead of 30.
  EXPECT_DOUBLE_EQ(d.ops()[texts[0]].style.font.size, 30);
}

}  // namespace
}  // namespace qf::draw
