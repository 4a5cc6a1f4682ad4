// Whole sides and pages of small real zines drawn natively, against pictures
// a person has looked at: photos cropped and turned in upside-down panels,
// split frames, a missing photo, spaced and shadowed texts, a text cut off
// at its frame, the spine strip with its pattern and text.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <ostream>

#include "engine/draw/side_drawing.h"
#include "engine/model/reading_order.h"
#include "native/cairo_painter.h"
#include "native/golden_picture.h"
#include "native/png.h"
#include "native/zine_folder.h"

namespace qf::native {
namespace {

// Photos are resampled and texts anti-aliased slightly differently between
// Cairo and pixman releases; a moved photo, a lost text or a wrong turn
// changes far more.
constexpr int kTolerance = 24;
constexpr double kMaxShare = 0.003;

struct GoldenCase {
  const char* name;
  const char* zine;
  const char* page;  // empty: the whole side
  double dpi;
  bool placeholders;
  const char* file;
};

void PrintTo(const GoldenCase& c, std::ostream* os) { *os << c.name; }

class SideGolden : public ::testing::TestWithParam<GoldenCase> {};

Surface drawCase(const GoldenCase& c, FontLibrary& fonts) {
  const ZineFolder z = readZineFolder(std::string(QF_FIXTURE_DIR) + "/zines/" + c.zine);
  EXPECT_TRUE(z.problems.empty());
  const model::Sheet& sheet = z.zine.sheets[0];
  draw::DrawOptions o;
  o.emptyPlaceholders = c.placeholders;
  if (*c.page) {
    for (const auto& pg : model::sheetPages(sheet, 0)) {
      if (pg.l != c.page) continue;
      const double px = std::max(model::pgGeo(sheet, pg.si, pg.i).w, model::pgGeo(sheet, pg.si, pg.i).h) / 25.4 * c.dpi;
      const draw::PageSurface size = draw::pageSize(sheet, pg.si, pg.i, px);
      Surface s = makeSurface(size.w, size.h);
      cairo_t* cr = cairo_create(s.get());
      {
        CairoPainter p(cr, &fonts);
        p.setImages(z.source());
        draw::pageCanvas(p, z.zine, 0, pg.si, pg.i, px, false, false, o, {}, z.images);
      }
      cairo_destroy(cr);
      return s;
    }
    ADD_FAILURE() << "no page " << c.page;
    return makeSurface(1, 1);
  }
  const draw::SideSurface size = draw::renderSize(sheet, c.dpi);
  Surface s = makeSurface(size.w, size.h);
  cairo_t* cr = cairo_create(s.get());
  {
    CairoPainter p(cr, &fonts);
    p.setImages(z.source());
    draw::renderPage(p, z.zine, 0, 0, c.dpi, 0, c.placeholders, z.images, o);
  }
  cairo_destroy(cr);
  return s;
}

TEST_P(SideGolden, MatchesThePicture) {
  const GoldenCase& c = GetParam();
  ASSERT_TRUE(std::filesystem::exists(std::string(QF_FONT_DIR) + "/fraunces.woff2"));
  FontLibrary fonts(QF_FONT_DIR);
  Surface s = drawCase(c, fonts);
  expectGolden(s.get(), c.file, kTolerance, kMaxShare);
}

INSTANTIATE_TEST_SUITE_P(
    Zines, SideGolden,
    ::testing::Values(GoldenCase{"mini", "drawn", "", 72, true, "side-drawn.png"},
                      GoldenCase{"spine", "spine", "", 72, false, "side-spine.png"},
                      GoldenCase{"upsideDownPage", "drawn", "5", 120, false, "page-drawn-5.png"},
                      // Photos drawn at a third of their size and less, from halved copies.
                      GoldenCase{"small", "drawn", "", 24, false, "side-drawn-small.png"}),
    [](const auto& info) { return std::string(info.param.name); });

// A blurred shadow spreads past the shape and fades; a sharp one stops at
// its offset edge.
TEST(CairoShadow, BlursAndFollowsTheTransformAtTheTimeItWasSet) {
  Surface s = makeSurface(200, 100);
  cairo_t* cr = cairo_create(s.get());
  {
    CairoPainter p(cr, nullptr);
    p.fillRect(0, 0, 200, 100, {255, 255, 255, 255});
    p.save();
    p.setShadow({{0, 0, 0, 255}, 8, 10, 0});  // 10 px to the right, set before turning
    p.translate(50, 50);
    p.rotate(3.14159265358979);  // turning now leaves the shadow where it falls
    p.fill(draw::Path().rect(-20, -20, 40, 40), {255, 0, 0, 255});
    p.restore();
    p.save();
    p.setShadow({{0, 0, 0, 255}, 0, 10, 0});
    p.fill(draw::Path().rect(130, 30, 40, 40), {255, 0, 0, 255});
    p.restore();
  }
  cairo_destroy(cr);
  auto grey = [&](int x, int y) { return static_cast<int>(pixelAt(s.get(), x, y) & 255); };
  EXPECT_LT(grey(76, 50), 160) << "shadow to the right of the first square";
  EXPECT_GT(grey(76, 50), 20) << "but blurred";
  EXPECT_GT(grey(24, 50), grey(76, 50)) << "and not to its left";
  EXPECT_GT(grey(85, 50), 200) << "fading out";
  EXPECT_LT(grey(176, 50), 10) << "the sharp shadow is solid";
  EXPECT_EQ(grey(182, 50), 255) << "and ends at its edge";
}

}  // namespace
}  // namespace qf::native
