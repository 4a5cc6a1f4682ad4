#include "native/cairo_painter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>

#include "engine/error.h"
#include "native/png.h"

namespace qf::native {
namespace {

using draw::Color;
using draw::Path;

struct Ink {
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;  // inclusive pixel bounds
  long count = 0;
  bool any() const { return count > 0; }
  double cx() const { return (x0 + x1 + 1) / 2.0; }
};

// Pixels darker than the white ground, the way a person sees ink.
Ink inkOf(cairo_surface_t* s) {
  Ink ink;
  int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (((pixelAt(s, x, y) >> 8) & 255) < 200) {
        ink.x0 = std::min(ink.x0, x);
        ink.x1 = std::max(ink.x1, x);
        ink.y0 = std::min(ink.y0, y);
        ink.y1 = std::max(ink.y1, y);
        ++ink.count;
      }
  return ink;
}

class CairoPainterTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(std::filesystem::exists(std::string(QF_FONT_DIR) + "/fraunces.woff2"))
        << "the page build writes the fonts to " << QF_FONT_DIR;
    fonts_ = new FontLibrary(QF_FONT_DIR);
  }
  static void TearDownTestSuite() {
    delete fonts_;
    fonts_ = nullptr;
  }

  // Draws on a fresh white surface and hands it back.
  Surface draw(int w, int h, const std::function<void(CairoPainter&)>& body, FontLibrary* fonts = fonts_) {
    Surface s = makeSurface(w, h);
    cairo_t* cr = cairo_create(s.get());
    CairoPainter p(cr, fonts);
    p.fillRect(0, 0, w, h, Color{255, 255, 255, 255});
    body(p);
    cairo_destroy(cr);
    return s;
  }

  static draw::TextStyle style(double size, draw::Align align = draw::Align::Left) {
    draw::TextStyle st;
    st.font = {"Fraunces", 600, false, size};
    st.color = Color{0, 0, 0, 255};
    st.align = align;
    return st;
  }

  static FontLibrary* fonts_;
};
FontLibrary* CairoPainterTest::fonts_ = nullptr;

TEST_F(CairoPainterTest, FillsUnderEachTransform) {
  struct Case {
    const char* name;
    std::function<void(CairoPainter&)> transform;
    int inX, inY, outX, outY;  // a pixel the 10 × 10 square covers, one it must not
  };
  const Case cases[] = {
      {"plain", [](CairoPainter&) {}, 5, 5, 15, 5},
      {"translate", [](CairoPainter& p) { p.translate(30, 40); }, 35, 45, 5, 5},
      {"scale", [](CairoPainter& p) { p.scale(3, 2); }, 25, 15, 35, 5},
      // A quarter turn clockwise about the origin moves the square to x < 0;
      // shifted right by 50 it covers x 40…50.
      {"rotate", [](CairoPainter& p) { p.translate(50, 0); p.rotate(M_PI / 2); }, 45, 5, 55, 5},
  };
  for (const auto& c : cases) {
    Surface s = draw(64, 64, [&](CairoPainter& p) {
      c.transform(p);
      p.fill(Path().rect(0, 0, 10, 10), Color{0x2F, 0x9E, 0x8F, 255});
    });
    EXPECT_EQ(pixelAt(s.get(), c.inX, c.inY), 0xFF2F9E8Fu) << c.name;
    EXPECT_EQ(pixelAt(s.get(), c.outX, c.outY), 0xFFFFFFFFu) << c.name;
  }
}

TEST_F(CairoPainterTest, TranslucentFillBlendsOverTheGround) {
  // #F2B63255 over white, the turned-cell tint of the fold diagram.
  Surface s = draw(8, 8, [](CairoPainter& p) { p.fill(Path().rect(0, 0, 8, 8), Color{0xF2, 0xB6, 0x32, 0x55}); });
  uint32_t px = pixelAt(s.get(), 4, 4);
  auto blend = [](int c) { return static_cast<int>(std::lround(255 + (c - 255) * 0x55 / 255.0)); };
  EXPECT_NEAR(static_cast<int>((px >> 16) & 255), blend(0xF2), 1);
  EXPECT_NEAR(static_cast<int>((px >> 8) & 255), blend(0xB6), 1);
  EXPECT_NEAR(static_cast<int>(px & 255), blend(0x32), 1);
}

TEST_F(CairoPainterTest, NonzeroFillKeepsOverlappingContoursFilled) {
  // Two squares wound the same way overlap; even-odd would leave a hole.
  Path path;
  path.rect(0, 0, 20, 20).rect(10, 10, 20, 20);
  Surface s = draw(40, 40, [&](CairoPainter& p) { p.fill(path, Color{0, 0, 0, 255}); });
  EXPECT_EQ(pixelAt(s.get(), 15, 15), 0xFF000000u);
}

TEST_F(CairoPainterTest, ClipHoldsUntilRestore) {
  Surface s = draw(40, 20, [](CairoPainter& p) {
    p.save();
    p.clip(Path().rect(0, 0, 20, 20));
    p.fillRect(0, 0, 40, 10, Color{255, 0, 0, 255});
    p.restore();
    p.fillRect(0, 10, 40, 10, Color{0, 0, 255, 255});
  });
  EXPECT_EQ(pixelAt(s.get(), 10, 5), 0xFFFF0000u);
  EXPECT_EQ(pixelAt(s.get(), 30, 5), 0xFFFFFFFFu);  // clipped away
  EXPECT_EQ(pixelAt(s.get(), 30, 15), 0xFF0000FFu);  // after restore the clip is gone
}

TEST_F(CairoPainterTest, DashedStrokeAlternatesOnAndOff) {
  // Dash 4, gap 3 along y = 5: on at 0–4, 7–11, 14–18 …; the dash stops after the stroke.
  Surface s = draw(40, 20, [](CairoPainter& p) {
    p.line(0, 5, 40, 5, draw::Stroke{Color{0, 0, 0, 255}, 2, {4, 3}});
    p.line(0, 15, 40, 15, draw::Stroke{Color{0, 0, 0, 255}, 2, {}});
  });
  for (int x = 0; x < 35; ++x) {
    double phase = std::fmod(x + 0.5, 7.0);
    uint32_t px = pixelAt(s.get(), x, 5);
    if (phase < 4) EXPECT_EQ(px, 0xFF000000u) << "x=" << x;
    else EXPECT_EQ(px, 0xFFFFFFFFu) << "x=" << x;
    EXPECT_EQ(pixelAt(s.get(), x, 15), 0xFF000000u) << "solid x=" << x;
  }
}

TEST_F(CairoPainterTest, AlignmentMovesTheInkByTheMeasuredWidth) {
  const char* word = "Quirefold";
  double width = 0;
  {
    Surface probe = draw(1, 1, [&](CairoPainter& p) { width = p.measureText(word, style(40)); });
  }
  ASSERT_GT(width, 100);
  Ink left = inkOf(draw(400, 80, [&](CairoPainter& p) { p.text(word, 100, 50, style(40)); }).get());
  Ink center = inkOf(draw(400, 80, [&](CairoPainter& p) {
    p.text(word, 100 + width / 2, 50, style(40, draw::Align::Center));
  }).get());
  Ink right = inkOf(draw(400, 80, [&](CairoPainter& p) {
    p.text(word, 100 + width, 50, style(40, draw::Align::Right));
  }).get());
  ASSERT_TRUE(left.any());
  for (const Ink* other : {&center, &right}) {
    EXPECT_NEAR(other->x0, left.x0, 1);
    EXPECT_NEAR(other->x1, left.x1, 1);
    EXPECT_EQ(other->y0, left.y0);
  }
  // Centred text is centred on its point, up to the letters' side bearings.
  Ink centred = inkOf(draw(400, 80, [&](CairoPainter& p) { p.text(word, 200, 50, style(40, draw::Align::Center)); }).get());
  EXPECT_NEAR(centred.cx(), 200, 40 * 0.06);
}

// Figures read from Chromium's canvas (measureText, and where each
// textBaseline puts the alphabetic baseline) for the same Fraunces file: the
// editor shows texts with those, so export has to set them the same way.
struct BrowserLine {
  const char* text;
  double size;
  int weight;
  double letterSpacing;
  double width;                // measureText().width
  double top, middle, bottom;  // alphabetic baseline below the point, per textBaseline
};
const BrowserLine kBrowserLines[] = {
    {"Quirefold", 40, 600, 0, 187.4798, 31.734375, 11.734375, -8.265625},
    {"Quirefold", 40, 600, 4, 223.4798, 31.734375, 11.734375, -8.265625},
    // Spaced text drops the ffi and fi ligatures.
    {"office fish", 50, 400, 0, 231.1509, 39.65625, 14.65625, -10.34375},
    {"office fish", 50, 400, 2.5, 258.7259, 39.65625, 14.65625, -10.34375},
    // 31.7 px is set at 31.6875 px, but the baselines use 31.7.
    {"Zines AVA Wolf", 31.7, 900, 0, 250.9177, 25.140625, 9.2890625, -6.5625},
    {"Zines AVA Wolf", 31.7, 100, -1, 202.1086, 25.140625, 9.2890625, -6.5625},
    {"8", 19.2, 600, 0, 11.8387, 15.234375, 5.6328125, -3.96875},
    {"Crème brûlée", 24, 300, 0, 147.8290, 19.03125, 7.03125, -4.96875},
};

TEST_F(CairoPainterTest, WidthsMatchTheBrowsersCanvas) {
  for (const auto& c : kBrowserLines) {
    draw::TextStyle st = style(c.size);
    st.font.weight = c.weight;
    st.letterSpacing = c.letterSpacing;
    double width = 0;
    Surface probe = draw(1, 1, [&](CairoPainter& p) { width = p.measureText(c.text, st); });
    EXPECT_NEAR(width, c.width, 0.01) << c.text << " " << c.size << " w" << c.weight;
  }
}

TEST_F(CairoPainterTest, BaselinesMatchTheBrowsersCanvas) {
  // Drawn 8 times larger so the ink's top row shows the baseline to 1/8 pixel.
  const int zoom = 8;
  for (const auto& c : kBrowserLines) {
    auto inkTop = [&](draw::Baseline b) {
      draw::TextStyle st = style(c.size);
      st.font.weight = c.weight;
      st.baseline = b;
      Surface s = draw(static_cast<int>(c.size * 2 * zoom), static_cast<int>(c.size * 3 * zoom), [&](CairoPainter& p) {
        p.scale(zoom, zoom);
        p.text("H", 4, c.size * 1.2, st);
      });
      return inkOf(s.get()).y0 / double(zoom);
    };
    double alphabetic = inkTop(draw::Baseline::Alphabetic);
    EXPECT_NEAR(inkTop(draw::Baseline::Top) - alphabetic, c.top, 0.2) << c.text << " top";
    EXPECT_NEAR(inkTop(draw::Baseline::Middle) - alphabetic, c.middle, 0.2) << c.text << " middle";
    EXPECT_NEAR(inkTop(draw::Baseline::Bottom) - alphabetic, c.bottom, 0.2) << c.text << " bottom";
  }
}

TEST_F(CairoPainterTest, UnturnedBaselinesSitOnWholePixels) {
  // As in the browser: a line drawn at y 40.3 lands exactly where one at y 40 does.
  Surface a = draw(120, 60, [&](CairoPainter& p) { p.text("Zine", 10, 40, style(20)); });
  Surface b = draw(120, 60, [&](CairoPainter& p) { p.text("Zine", 10, 40.3, style(20)); });
  EXPECT_EQ(compareImages(a.get(), b.get(), 0).differing, 0);
}

TEST_F(CairoPainterTest, WeightAxisMakesHeavierStrokes) {
  auto inkAt = [&](int weight) {
    draw::TextStyle st = style(40);
    st.font.weight = weight;
    return inkOf(draw(300, 60, [&](CairoPainter& p) { p.text("Zines", 10, 45, st); }).get()).count;
  };
  EXPECT_GT(inkAt(900), inkAt(100) * 3 / 2);
}

TEST_F(CairoPainterTest, UnknownFamilyFallsBackAndNoFontsDrawNothing) {
  auto drawIn = [&](const char* family, FontLibrary* fonts) {
    draw::TextStyle st = style(30);
    st.font.family = family;
    return draw(200, 50, [&](CairoPainter& p) { p.text("Back", 10, 40, st); }, fonts);
  };
  Surface fraunces = drawIn("Fraunces", fonts_);
  Surface unknown = drawIn("No Such Family", fonts_);
  EXPECT_TRUE(inkOf(fraunces.get()).any());
  EXPECT_EQ(compareImages(fraunces.get(), unknown.get(), 0).differing, 0);

  FontLibrary empty(::testing::TempDir() + "/no-fonts-here");
  EXPECT_FALSE(inkOf(drawIn("Fraunces", &empty).get()).any());
}

TEST(FontLibrary, SlugIsLowerCaseWithDashes) {
  EXPECT_EQ(FontLibrary::slug("Open Sans"), "open-sans");
  EXPECT_EQ(FontLibrary::slug("Fredericka the Great"), "fredericka-the-great");
  EXPECT_EQ(FontLibrary::slug("EB Garamond"), "eb-garamond");
}

TEST(Png, RoundTripsAndComparesWithinTolerance) {
  Surface a = makeSurface(20, 10);
  cairo_t* cr = cairo_create(a.get());
  cairo_set_source_rgb(cr, 0.2, 0.4, 0.6);
  cairo_paint(cr);
  cairo_destroy(cr);
  std::string path = ::testing::TempDir() + "/qf-png-roundtrip.png";
  writePng(a.get(), path);
  Surface b = readPng(path);
  EXPECT_EQ(compareImages(a.get(), b.get(), 0).differing, 0);

  // Nudge one pixel by 10 levels and another by 40: only the second passes a tolerance of 16.
  unsigned char* data = cairo_image_surface_get_data(b.get());
  data[0] = static_cast<unsigned char>(data[0] + 10);
  data[4] = static_cast<unsigned char>(data[4] + 40);
  cairo_surface_mark_dirty(b.get());
  ImageDiff d = compareImages(a.get(), b.get(), 16);
  EXPECT_EQ(d.differing, 1);
  EXPECT_EQ(d.maxDelta, 40);
  EXPECT_DOUBLE_EQ(d.share, 1.0 / 200);
  EXPECT_FALSE(compareImages(a.get(), makeSurface(10, 10).get()).sameSize);
  EXPECT_THROW(readPng(::testing::TempDir() + "/missing.png"), Error);
}

}  // namespace
}  // namespace qf::native
