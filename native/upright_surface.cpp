#include "native/upright_surface.h"

namespace qf::native {

Surface upright(Surface stored, int orientation) {
  if (orientation < 2 || orientation > 8) return stored;
  const double w = cairo_image_surface_get_width(stored.get()), h = cairo_image_surface_get_height(stored.get());
  const bool swaps = orientation >= 5;
  // Where a stored pixel (x, y) lands: x' = xx·x + xy·y + x0, y' = yx·x + yy·y + y0.
  struct Map {
    double xx, yx, xy, yy, x0, y0;
  };
  const Map maps[] = {
      {-1, 0, 0, 1, w, 0},   // 2: mirrored left to right
      {-1, 0, 0, -1, w, h},  // 3: turned 180°
      {1, 0, 0, -1, 0, h},   // 4: mirrored top to bottom
      {0, 1, 1, 0, 0, 0},    // 5: mirrored along the main diagonal
      {0, 1, -1, 0, h, 0},   // 6: turned 90° clockwise
      {0, -1, -1, 0, h, w},  // 7: mirrored along the other diagonal
      {0, -1, 1, 0, 0, w},   // 8: turned 90° counter-clockwise
  };
  const Map& m = maps[orientation - 2];
  Surface out = makeSurface(static_cast<int>(swaps ? h : w), static_cast<int>(swaps ? w : h));
  cairo_t* cr = cairo_create(out.get());
  cairo_matrix_t matrix;
  cairo_matrix_init(&matrix, m.xx, m.yx, m.xy, m.yy, m.x0, m.y0);
  cairo_transform(cr, &matrix);
  cairo_set_source_surface(cr, stored.get(), 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  cairo_paint(cr);
  cairo_destroy(cr);
  return out;
}

}  // namespace qf::native
