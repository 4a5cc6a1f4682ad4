#include "native/rgba_surface.h"

#include "engine/error.h"

namespace qf::native {

Surface surfaceFromRgba(const std::uint8_t* rgba, int w, int h, long stride, bool premultiplied, int orientation) {
  if (w <= 0 || h <= 0) throw Error("the picture has no size");
  if (orientation < 1 || orientation > 8) orientation = 1;
  const bool swaps = orientation >= 5;
  const int ow = swaps ? h : w, oh = swaps ? w : h;
  Surface s = makeSurface(ow, oh);
  std::uint8_t* dst = cairo_image_surface_get_data(s.get());
  const long dstStride = cairo_image_surface_get_stride(s.get());
  for (int y = 0; y < h; ++y) {
    const std::uint8_t* in = rgba + y * stride;
    for (int x = 0; x < w; ++x, in += 4) {
      // Where the stored pixel (x, y) lands once the picture stands upright.
      int ux = x, uy = y;
      switch (orientation) {
        case 2: ux = w - 1 - x; break;
        case 3: ux = w - 1 - x; uy = h - 1 - y; break;
        case 4: uy = h - 1 - y; break;
        case 5: ux = y; uy = x; break;
        case 6: ux = h - 1 - y; uy = x; break;
        case 7: ux = h - 1 - y; uy = w - 1 - x; break;
        case 8: ux = y; uy = w - 1 - x; break;
        default: break;
      }
      const std::uint32_t a = in[3];
      auto pm = [a, premultiplied](std::uint32_t c) { return premultiplied ? c : (c * a + 127) / 255; };
      // Cairo's ARGB32 is a native-endian word, premultiplied.
      auto* out = reinterpret_cast<std::uint32_t*>(dst + uy * dstStride) + ux;
      *out = (a << 24) | (pm(in[0]) << 16) | (pm(in[1]) << 8) | pm(in[2]);
    }
  }
  cairo_surface_mark_dirty(s.get());
  return s;
}

}  // namespace qf::native
