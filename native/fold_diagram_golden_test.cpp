// The fold diagram drawn natively, against pictures a person has looked at:
// labels upside down in turned cells, dashed fold lines, red cuts.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <ostream>

#include "engine/draw/fold_diagram.h"
#include "engine/model/folds.h"
#include "native/cairo_painter.h"
#include "native/golden_picture.h"
#include "native/png.h"

namespace qf::native {
namespace {

// Anti-aliased edges shift by a level or two between Cairo and FreeType
// releases; a real change (a label moved, a line missing) touches far more.
constexpr int kTolerance = 24;
constexpr double kMaxShare = 0.002;

struct GoldenCase {
  const char* fold;
  double ratio;  // sheet height / width
  const char* file;
};

void PrintTo(const GoldenCase& c, std::ostream* os) { *os << c.fold; }

class FoldDiagramGolden : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(FoldDiagramGolden, MatchesThePicture) {
  const GoldenCase& c = GetParam();
  const model::Fold* fold = model::findFold(c.fold);
  ASSERT_NE(fold, nullptr);
  const double width = 180, scale = 2;
  Surface s = makeSurface(static_cast<int>(std::ceil(width * scale)),
                          static_cast<int>(std::ceil(width * c.ratio * scale)));
  FontLibrary fonts(QF_FONT_DIR);
  ASSERT_TRUE(std::filesystem::exists(std::string(QF_FONT_DIR) + "/fraunces.woff2"));
  cairo_t* cr = cairo_create(s.get());
  {
    CairoPainter p(cr, &fonts);
    p.scale(scale, scale);
    draw::foldDiagramSide(p, fold->v[0], 0, c.ratio, width);
  }
  cairo_destroy(cr);
  expectGolden(s.get(), c.file, kTolerance, kMaxShare);
}

INSTANTIATE_TEST_SUITE_P(Folds, FoldDiagramGolden,
                         ::testing::Values(GoldenCase{"mini8", 210.0 / 297.0, "diagram-mini8.png"},
                                           GoldenCase{"spine", 297.0 / 210.0, "diagram-spine.png"}),
                         [](const auto& info) { return std::string(info.param.fold); });

}  // namespace
}  // namespace qf::native
