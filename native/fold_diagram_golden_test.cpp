// The fold diagram drawn natively, against pictures a person has looked at:
// labels upside down in turned cells, dashed fold lines, red cuts.
// QF_UPDATE_GOLDEN=1 writes the pictures anew instead of comparing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <ostream>

#include "engine/draw/fold_diagram.h"
#include "engine/model/folds.h"
#include "native/cairo_painter.h"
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

  std::string golden = std::string(QF_GOLDEN_DIR) + "/" + c.file;
  const char* update = std::getenv("QF_UPDATE_GOLDEN");
  if (update && std::string(update) == "1") {
    writePng(s.get(), golden);
    GTEST_SKIP() << "wrote " << golden;
  }
  ASSERT_TRUE(std::filesystem::exists(golden)) << golden << " is missing; run with QF_UPDATE_GOLDEN=1";
  Surface want = readPng(golden);
  ImageDiff d = compareImages(s.get(), want.get(), kTolerance);
  if (!d.sameSize || d.share > kMaxShare) {
    std::string stem = std::filesystem::path(c.file).stem().string();
    std::string actual = ::testing::TempDir() + stem + "-actual.png";
    writePng(s.get(), actual);
    if (Surface diff = diffImage(s.get(), want.get(), kTolerance)) {
      writePng(diff.get(), ::testing::TempDir() + stem + "-diff.png");
    }
    ADD_FAILURE() << c.file << ": " << d.differing << " of " << d.total << " pixels differ (max delta "
                  << d.maxDelta << "); drawn picture in " << actual;
  }
}

INSTANTIATE_TEST_SUITE_P(Folds, FoldDiagramGolden,
                         ::testing::Values(GoldenCase{"mini8", 210.0 / 297.0, "diagram-mini8.png"},
                                           GoldenCase{"spine", 297.0 / 210.0, "diagram-spine.png"}),
                         [](const auto& info) { return std::string(info.param.fold); });

}  // namespace
}  // namespace qf::native
