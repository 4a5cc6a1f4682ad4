#pragma once
// A picture decoded only in the part its frame shows: the surface holds that
// part, and says where it lies in the whole picture at the same scale, so
// that a painter places it as it would the whole one.
#include <cairo.h>

#include <optional>

namespace qf::native {

// A part of an upright picture, in fractions of its width and height.
struct PictureRegion {
  double x0 = 0, y0 = 0, x1 = 1, y1 = 1;
  bool whole() const { return x0 <= 0 && y0 <= 0 && x1 >= 1 && y1 >= 1; }
  bool operator<(const PictureRegion& o) const {
    if (x0 != o.x0) return x0 < o.x0;
    if (y0 != o.y0) return y0 < o.y0;
    if (x1 != o.x1) return x1 < o.x1;
    return y1 < o.y1;
  }
  bool operator==(const PictureRegion&) const = default;
};

// In pixels of the whole picture at the decoded scale.
struct PictureCrop {
  int fullW = 0, fullH = 0;  // the whole picture
  int x = 0, y = 0;          // where the surface's first pixel lies in it
};

// Marks `part` as the part `crop` says; a surface left unmarked is whole.
void setCrop(cairo_surface_t* part, const PictureCrop& crop);
std::optional<PictureCrop> cropOf(cairo_surface_t* picture);

}  // namespace qf::native
