/*
 * Turns byte-ordered pixels into native-endian words row by row, source and surface each stepping
 * by its own stride.
 */
#include "native/rgba_surface.h"

#include "engine/error.h"

namespace qf::native {

Surface surfaceFromRgba(const std::uint8_t* rgba, int w, int h, long stride, bool premultiplied) {
  if (w <= 0 || h <= 0) throw Error("the picture has no size");
  Surface s = makeSurface(w, h);
  std::uint8_t* dst = cairo_image_surface_get_data(s.get());
  const long dstStride = cairo_image_surface_get_stride(s.get());
  for (int y = 0; y < h; ++y) {
    const std::uint8_t* in = rgba + y * stride;
    auto* out = reinterpret_cast<std::uint32_t*>(dst + y * dstStride);
    for (int x = 0; x < w; ++x, in += 4) {
      const std::uint32_t a = in[3];
      // Adding 127 rounds to nearest: 255 at alpha 128 gives (32640 + 127) / 255 = 128.
      auto pm = [a, premultiplied](std::uint32_t c) { return premultiplied ? c : (c * a + 127) / 255; };
      // Cairo's ARGB32 is a native-endian word, premultiplied.
      out[x] = (a << 24) | (pm(in[0]) << 16) | (pm(in[1]) << 8) | pm(in[2]);
    }
  }
  // The words were written without Cairo's knowledge, so it is told before anything draws from
  // them.
  cairo_surface_mark_dirty(s.get());
  return s;
}

}  // namespace qf::native
