// A raster given back is the next one taken of its size, cleared; another
// size gets a raster of its own.
#include "native/side_rasters.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace qf::native {
namespace {

bool clear(cairo_surface_t* s) {
  const uint8_t* data = cairo_image_surface_get_data(s);
  const int n = cairo_image_surface_get_stride(s) * cairo_image_surface_get_height(s);
  for (int i = 0; i < n; ++i)
    if (data[i]) return false;
  return true;
}

TEST(SideRasters, GivenBackComesAgainCleared) {
  SideRasters rasters;
  Surface first = rasters.take(30, 20);
  cairo_surface_t* drawnOn = first.get();
  cairo_t* cr = cairo_create(drawnOn);
  cairo_set_source_rgb(cr, 1, 0.5, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  rasters.giveBack(std::move(first));

  Surface again = rasters.take(30, 20);
  EXPECT_EQ(again.get(), drawnOn);
  EXPECT_TRUE(clear(again.get()));
  // Taken while the first is out: a new one.
  Surface second = rasters.take(30, 20);
  EXPECT_NE(second.get(), drawnOn);
  EXPECT_TRUE(clear(second.get()));
  rasters.giveBack(std::move(again));
  rasters.giveBack(std::move(second));

  Surface other = rasters.take(10, 40);
  EXPECT_EQ(cairo_image_surface_get_width(other.get()), 10);
  EXPECT_EQ(cairo_image_surface_get_height(other.get()), 40);
  EXPECT_TRUE(clear(other.get()));
}

}  // namespace
}  // namespace qf::native
