/*
 * Reuses image surfaces: giveBack() shelves one and take() hands it out again, zeroed, when both
 * dimensions match. The mutex covers the shelf alone, so threads can clear their rasters side by
 * side.
 */
#include "native/side_rasters.h"

#include <cstring>

namespace qf::native {

Surface SideRasters::take(int width, int height) {
  Surface raster;
  {
    std::lock_guard lock(mutex_);
    for (auto it = free_.begin(); it != free_.end(); ++it) {
      if (cairo_image_surface_get_width(it->get()) == width && cairo_image_surface_get_height(it->get()) == height) {
        raster = std::move(*it);
        free_.erase(it);
        break;
      }
    }
    // Each miss drops one spare, so sizes no longer asked for drain away instead of piling up.
    if (!raster && !free_.empty()) free_.pop_back();
  }
  if (!raster) return makeSurface(width, height);
  cairo_surface_flush(raster.get());
  std::memset(cairo_image_surface_get_data(raster.get()), 0,
              static_cast<std::size_t>(cairo_image_surface_get_stride(raster.get())) * static_cast<std::size_t>(height));
  cairo_surface_mark_dirty(raster.get());
  return raster;
}

void SideRasters::giveBack(Surface raster) {
  if (!raster) return;
  std::lock_guard lock(mutex_);
  free_.push_back(std::move(raster));
}

}  // namespace qf::native
