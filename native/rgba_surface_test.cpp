#include "native/rgba_surface.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/error.h"
#include "native/upright_surface.h"

namespace qf::native {
namespace {

// A 3 × 2 raster, every pixel its own colour: red at the top-left corner,
// blue at the top-right one; the stored top row is where a camera's top was
// before it was turned.
TEST(UprightSurface, StandsEachOrientationUpright) {
  std::vector<std::uint8_t> rgba(3 * 2 * 4, 0);
  for (int i = 0; i < 6; ++i) {
    rgba[static_cast<size_t>(i) * 4 + 1] = static_cast<std::uint8_t>(40 * i);  // green tells pixels apart
    rgba[static_cast<size_t>(i) * 4 + 3] = 255;
  }
  rgba[0] = 255;      // (0, 0) red
  rgba[2 * 4 + 2] = 255;  // (2, 0) blue
  struct Case {
    int orientation, w, h, redX, redY, blueX, blueY;
  };
  const Case cases[] = {
      {1, 3, 2, 0, 0, 2, 0}, {2, 3, 2, 2, 0, 0, 0}, {3, 3, 2, 2, 1, 0, 1}, {4, 3, 2, 0, 1, 2, 1},
      {5, 2, 3, 0, 0, 0, 2}, {6, 2, 3, 1, 0, 1, 2}, {7, 2, 3, 1, 2, 1, 0}, {8, 2, 3, 0, 2, 0, 0},
  };
  for (const Case& c : cases) {
    Surface s = upright(surfaceFromRgba(rgba.data(), 3, 2, 12, false), c.orientation);
    ASSERT_EQ(cairo_image_surface_get_width(s.get()), c.w) << c.orientation;
    ASSERT_EQ(cairo_image_surface_get_height(s.get()), c.h) << c.orientation;
    EXPECT_EQ(pixelAt(s.get(), c.redX, c.redY), 0xFFFF0000u) << c.orientation;
    EXPECT_EQ(pixelAt(s.get(), c.blueX, c.blueY), 0xFF0050FFu) << c.orientation;
  }
}

TEST(RgbaSurface, PremultipliesOnlyWhatIsNotYet) {
  const std::uint8_t straight[] = {255, 0, 0, 128};
  const std::uint8_t premultiplied[] = {128, 0, 0, 128};
  for (auto [rgba, already] : {std::pair{straight, false}, std::pair{premultiplied, true}}) {
    Surface s = surfaceFromRgba(rgba, 1, 1, 4, already);
    const std::uint32_t word = *reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(s.get()));
    EXPECT_EQ(word, 0x80800000u) << already;
  }
  EXPECT_THROW(surfaceFromRgba(straight, 0, 1, 4, false), Error);
}

}  // namespace
}  // namespace qf::native
