// The blur along rows and columns alike (the row passes run on a turned-over
// copy of the mask) is the Gaussian it stands for, keeps the mask's ink and
// spreads it evenly.
#include "native/box_blur.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>

#include "native/png.h"

namespace qf::native {
namespace {

using Ink = std::function<uint8_t(int x, int y)>;

Surface maskOf(int w, int h, const Ink& ink) {
  Surface s(cairo_image_surface_create(CAIRO_FORMAT_A8, w, h));
  uint8_t* data = cairo_image_surface_get_data(s.get());
  const int stride = cairo_image_surface_get_stride(s.get());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) data[y * stride + x] = ink(x, y);
  cairo_surface_mark_dirty(s.get());
  return s;
}

uint8_t at(cairo_surface_t* s, int x, int y) {
  return cairo_image_surface_get_data(s)[y * cairo_image_surface_get_stride(s) + x];
}

// A lopsided shape of w × h, so that a row mistaken for a column shows,
// inside a clear margin wider than the blur's reach (each pass loses what it
// spreads past the edge, which a Gaussian would not).
constexpr int kMargin = 24;
Ink lopsided(int w, int h) {
  return [w, h](int x, int y) -> uint8_t {
    x -= kMargin;
    y -= kMargin;
    if (x < 0 || y < 0 || x >= w || y >= h) return 0;
    return (x * 7 + y * 3) % 11 < 4 || (x > 5 && y < 3) ? 255 : 0;
  };
}

// The Gaussian the three box passes stand for, in full precision.
double gaussian(int w, int h, const Ink& ink, double sigma, int px, int py) {
  double sum = 0, weight = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const double g = std::exp(-((x - px) * (x - px) + (y - py) * (y - py)) / (2 * sigma * sigma));
      weight += g;
      sum += g * ink(x, y);
    }
  return sum / weight;
}

TEST(BoxBlur, IsCloseToTheGaussianAlongRowsAndColumns) {
  struct Case {
    int w, h;
    double sigma;
  } cases[] = {{1, 1, 3}, {7, 40, 2.5}, {40, 7, 2.5}, {33, 17, 6}, {40, 40, 7}};
  for (const Case& c : cases) {
    const Ink ink = lopsided(c.w, c.h);
    const int w = c.w + 2 * kMargin, h = c.h + 2 * kMargin;
    Surface s = maskOf(w, h, ink);
    blurA8(s.get(), c.sigma);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        ASSERT_NEAR(at(s.get(), x, y), gaussian(w, h, ink, c.sigma, x, y), 8) << c.w << "×" << c.h << " at " << x << "," << y;
  }
  // Under half a pixel nothing changes.
  const Ink ink = lopsided(11, 6);
  Surface s = maskOf(60, 55, ink);
  blurA8(s.get(), 0.4);
  for (int y = 0; y < 55; ++y)
    for (int x = 0; x < 60; ++x) ASSERT_EQ(at(s.get(), x, y), ink(x, y));
}

TEST(BoxBlur, APointSpreadsEvenlyAndKeepsItsInk) {
  Surface s = maskOf(61, 61, [](int x, int y) -> uint8_t { return x >= 28 && x < 33 && y >= 28 && y < 33 ? 255 : 0; });
  blurA8(s.get(), 4);
  long ink = 0;
  for (int y = 0; y < 61; ++y)
    for (int x = 0; x < 61; ++x) {
      ink += at(s.get(), x, y);
      EXPECT_EQ(at(s.get(), x, y), at(s.get(), 60 - x, y));
      EXPECT_EQ(at(s.get(), x, y), at(s.get(), x, 60 - y));
    }
  EXPECT_NEAR(ink, 25 * 255, 25 * 255 * 0.05);
  EXPECT_LT(at(s.get(), 30, 30), 255);
  EXPECT_GT(at(s.get(), 30, 30), at(s.get(), 30, 36));
  EXPECT_GT(at(s.get(), 30, 36), 0);
}

}  // namespace
}  // namespace qf::native
