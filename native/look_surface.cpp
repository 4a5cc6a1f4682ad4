/*
 * Runs a prepared look over a Cairo image surface in place. The pixels go into a tightly packed
 * RGBA buffer with premultiplication undone, looks::filterCopy changes that buffer, and the result
 * is premultiplied again and written over the same rows.
 */
#include "native/look_surface.h"

#include <cstdint>
#include <vector>

#include "engine/error.h"

namespace qf::native {

void filterSurface(cairo_surface_t* surface, const looks::PreparedLook& look, const std::string& photoId) {
  if (cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32 &&
      cairo_image_surface_get_format(surface) != CAIRO_FORMAT_RGB24)
    throw Error("a filtered copy needs an ARGB32 picture");
  // Pending Cairo drawing has to reach the pixel memory before it is read directly.
  cairo_surface_flush(surface);
  const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  // Looks work on unpremultiplied RGBA; a photo is almost always opaque, so
  // the round trip loses nothing there.
  std::vector<std::uint8_t> rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<size_t>(y) * static_cast<size_t>(stride));
    std::uint8_t* o = rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(w) * 4;
    for (int x = 0; x < w; ++x, o += 4) {
      const std::uint32_t p = row[x];
      const std::uint32_t a = p >> 24;
      // Rounds to nearest: with alpha 128, a stored 64 becomes (64 * 255 + 64) / 128 = 128. Alpha
      // 0 yields 0, which also avoids dividing by zero.
      auto un = [a](std::uint32_t c) { return static_cast<std::uint8_t>(a == 0 ? 0 : a == 255 ? c : (c * 255 + a / 2) / a); };
      o[0] = un((p >> 16) & 255);
      o[1] = un((p >> 8) & 255);
      o[2] = un(p & 255);
      o[3] = static_cast<std::uint8_t>(a);
    }
  }
  looks::filterCopy(rgba.data(), w, h, look, photoId);
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<size_t>(y) * static_cast<size_t>(stride));
    const std::uint8_t* o = rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(w) * 4;
    for (int x = 0; x < w; ++x, o += 4) {
      const std::uint32_t a = o[3];
      // The way back, also rounded: 128 at alpha 128 gives (16384 + 127) / 255 = 64 again.
      auto pre = [a](std::uint32_t c) { return a == 255 ? c : (c * a + 127) / 255; };
      row[x] = (a << 24) | (pre(o[0]) << 16) | (pre(o[1]) << 8) | pre(o[2]);
    }
  }
  // Tells Cairo the pixels changed behind its back, so it drops anything cached from them.
  cairo_surface_mark_dirty(surface);
}

}  // namespace qf::native
