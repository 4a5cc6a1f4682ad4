#include "native/look_copy.h"

#include <cairo.h>

#include <algorithm>
#include <vector>

#include "native/image_decode.h"

namespace qf::native {

style::Rgba lookCopy(std::span<const std::uint8_t> bytes) {
  // A JPEG's reduced decode keeps its longer side at least this long, so the
  // copy still averages several source pixels into each of its own.
  constexpr int kDecodeSide = 4 * kLookCopyWidth;
  Surface s = decodeImage(bytes, kDecodeSide);
  cairo_surface_flush(s.get());
  const int w = cairo_image_surface_get_width(s.get()), h = cairo_image_surface_get_height(s.get());
  const int stride = cairo_image_surface_get_stride(s.get());
  const unsigned char* data = cairo_image_surface_get_data(s.get());
  std::vector<std::uint8_t> rgba(size_t(w) * size_t(h) * 4);
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + size_t(y) * size_t(stride));
    for (int x = 0; x < w; ++x) {
      std::uint32_t p = row[x];
      std::uint32_t a = p >> 24;
      auto un = [a](std::uint32_t c) -> std::uint8_t {
        return static_cast<std::uint8_t>(a == 0 ? 0 : std::min<std::uint32_t>(255, (c * 255 + a / 2) / a));
      };
      std::uint8_t* o = rgba.data() + (size_t(y) * size_t(w) + size_t(x)) * 4;
      o[0] = un((p >> 16) & 255);
      o[1] = un((p >> 8) & 255);
      o[2] = un(p & 255);
      o[3] = static_cast<std::uint8_t>(a);
    }
  }
  return style::scaledToWidth(rgba, w, h, kLookCopyWidth);
}

}  // namespace qf::native
