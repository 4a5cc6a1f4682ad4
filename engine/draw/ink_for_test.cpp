#include "engine/draw/ink_for.h"

#include <vector>

#include <gtest/gtest.h>

namespace qf::draw {
namespace {

std::vector<uint8_t> page(int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
  for (size_t i = 0; i < px.size(); i += 4) {
    px[i] = r;
    px[i + 1] = g;
    px[i + 2] = b;
    px[i + 3] = a;
  }
  return px;
}

TEST(InkFor, LightPagesTakeInkDarkPagesWhite) {
  struct Case {
    uint8_t r, g, b, a;
    const char* want;
  };
  const Case cases[] = {
      {0xFB, 0xF3, 0xE4, 255, "#1E1A16"},  // an empty cream page
      {10, 10, 10, 255, "#FFFFFF"},        // a mostly black photo
      {0, 0, 0, 0, "#1E1A16"},             // nothing drawn counts as paper
      {0x3F, 0x3F, 0x3F, 255, "#FFFFFF"},
      {0x90, 0x90, 0x90, 255, "#1E1A16"},
  };
  for (const Case& c : cases) {
    auto px = page(34, 48, c.r, c.g, c.b, c.a);
    EXPECT_EQ(inkFor(px.data(), 34, 48), c.want) << int(c.r);
  }
  EXPECT_EQ(inkFor(nullptr, 0, 0), "#1E1A16");
}

TEST(InkFor, OnlyTheCentreCounts) {
  // Black everywhere but a white centre band: the page reads light.
  auto px = page(40, 40, 0, 0, 0);
  for (int y = 12; y < 28; ++y)
    for (int x = 8; x < 32; ++x)
      for (int c = 0; c < 3; ++c) px[(static_cast<size_t>(y) * 40 + x) * 4 + c] = 255;
  EXPECT_EQ(inkFor(px.data(), 40, 40), "#1E1A16");
}

}  // namespace
}  // namespace qf::draw
