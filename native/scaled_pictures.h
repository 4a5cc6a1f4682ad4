#pragma once
// Pictures kept as a drawing resampled them, for drawing the same side again
// and again (the sheet while a frame is dragged): a picture drawn at the same
// place, size, turn and clip as in the drawing before is copied pixel for
// pixel instead of resampled, so a redraw costs only what moved.
#include <cairo.h>

#include <array>
#include <map>
#include <tuple>
#include <utility>

#include "native/png.h"

namespace qf::native {

class ScaledPictures {
 public:
  // The device box a resampled picture covers, and its pixels there.
  struct Placed {
    Surface raster;
    int x = 0, y = 0;
  };
  // `picture` as it lands under `toDevice` (picture pixels to device
  // pixels) within the device box `clip` (x0, y0, x1, y1), resampled the way
  // `resample` draws it on a context whose origin is the box's corner; made
  // once for each such placing. Null raster for an empty box.
  template <class Resample>
  const Placed& placed(cairo_surface_t* picture, const cairo_matrix_t& toDevice, const std::array<int, 4>& clip,
                       Resample resample) {
    Key key{picture, {toDevice.xx, toDevice.yx, toDevice.xy, toDevice.yy, toDevice.x0, toDevice.y0}, clip};
    auto it = kept_.find(key);
    if (it == kept_.end()) {
      Entry e;
      e.picture = Surface(cairo_surface_reference(picture));
      e.placed = make(toDevice, clip, resample);
      it = kept_.emplace(std::move(key), std::move(e)).first;
    }
    it->second.drawing = drawing_;
    return it->second.placed;
  }

  // A new drawing begins: what the drawing before it did not use goes.
  void begin();

 private:
  struct Key {
    cairo_surface_t* picture;
    std::array<double, 6> matrix;
    std::array<int, 4> clip;
    bool operator<(const Key& o) const {
      return std::tie(picture, matrix, clip) < std::tie(o.picture, o.matrix, o.clip);
    }
  };
  struct Entry {
    Surface picture;  // held, so that its address names no other picture meanwhile
    Placed placed;
    unsigned drawing = 0;
  };
  template <class Resample>
  static Placed make(const cairo_matrix_t& toDevice, const std::array<int, 4>& clip, Resample resample) {
    Placed p;
    const int w = clip[2] - clip[0], h = clip[3] - clip[1];
    if (w <= 0 || h <= 0) return p;
    p.x = clip[0];
    p.y = clip[1];
    p.raster = makeSurface(w, h);
    cairo_t* cr = cairo_create(p.raster.get());
    cairo_translate(cr, -clip[0], -clip[1]);
    cairo_transform(cr, &toDevice);
    resample(cr);
    cairo_destroy(cr);
    cairo_surface_flush(p.raster.get());
    return p;
  }
  std::map<Key, Entry> kept_;
  unsigned drawing_ = 0;
};

}  // namespace qf::native
