/*
 * Runs fitWindow over a table of work areas, from one with room to spare to one below the minimum
 * size, and compares all six results for each.
 */
#include "host/app/window_fit.h"

#include <gtest/gtest.h>

namespace qf::host {
namespace {

TEST(WindowFit, KeepsTheUsualSizeWhereItFitsElseTheWorkArea) {
  struct Case {
    const char* screen;
    ScreenArea area;
    WindowFit want;
  };
  // Wanted values run width, height, minWidth, minHeight, x, y. For the large screen x is (1920 -
  // 1440) / 2 = 240 and y is (1080 - 900) / 2 = 90.
  const Case cases[] = {
      {"large screen", {0, 0, 1920, 1080}, {1440, 900, 720, 480, 240, 90}},
      {"exactly the size", {0, 0, 1440, 900}, {1440, 900, 720, 480, 0, 0}},
      {"too narrow", {0, 0, 1400, 900}, {1400, 900, 720, 480, 0, 0}},
      {"top panel", {0, 27, 1440, 873}, {1440, 873, 720, 480, 0, 27}},
      {"second monitor with a side dock", {1920 + 64, 0, 1216, 1024}, {1216, 900, 720, 480, 1984, 62}},
      {"smaller than the minimum", {0, 0, 640, 400}, {640, 400, 640, 400, 0, 0}},
  };
  for (const Case& c : cases) {
    const WindowFit got = fitWindow(c.area);
    EXPECT_EQ(got.width, c.want.width) << c.screen;
    EXPECT_EQ(got.height, c.want.height) << c.screen;
    EXPECT_EQ(got.minWidth, c.want.minWidth) << c.screen;
    EXPECT_EQ(got.minHeight, c.want.minHeight) << c.screen;
    EXPECT_EQ(got.x, c.want.x) << c.screen;
    EXPECT_EQ(got.y, c.want.y) << c.screen;
  }
}

}  // namespace
}  // namespace qf::host
