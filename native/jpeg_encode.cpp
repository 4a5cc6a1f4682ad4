#include "native/jpeg_encode.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <jpeglib.h>

#include "engine/error.h"

namespace qf::native {
namespace {

// libjpeg reports fatal errors through a callback that must not return; we
// jump back out and turn it into an exception there, outside the library.
struct ErrorJump {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

void onError(j_common_ptr cinfo) {
  auto* e = reinterpret_cast<ErrorJump*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, e->message);
  std::longjmp(e->jump, 1);
}

void silent(j_common_ptr, int) {}

}  // namespace

std::vector<std::uint8_t> encodeJpeg(cairo_surface_t* surface, int quality) {
  const cairo_format_t format = cairo_image_surface_get_format(surface);
  if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24) throw Error("cannot encode this surface as JPEG");
  cairo_surface_flush(surface);
  const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  if (w < 1 || h < 1 || !data) throw Error("cannot encode an empty picture as JPEG");
  const bool alpha = format == CAIRO_FORMAT_ARGB32;

  // Everything the library may leave behind on a jump lives outside the
  // jumped-over frame: the output buffer and the row.
  jpeg_compress_struct cinfo{};
  ErrorJump err{};
  unsigned char* out = nullptr;
  unsigned long outSize = 0;
  std::vector<std::uint32_t> row(static_cast<size_t>(w));
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = onError;
  err.mgr.emit_message = silent;
  if (setjmp(err.jump)) {
    jpeg_destroy_compress(&cinfo);
    std::free(out);
    throw Error(std::string("JPEG encoding failed: ") + err.message);
  }
  jpeg_create_compress(&cinfo);
  jpeg_mem_dest(&cinfo, &out, &outSize);
  cinfo.image_width = static_cast<JDIMENSION>(w);
  cinfo.image_height = static_cast<JDIMENSION>(h);
  // Cairo's native-endian words are B, G, R, A in memory on these machines:
  // libjpeg reads opaque rows straight from the surface.
  cinfo.input_components = 4;
  cinfo.in_color_space = JCS_EXT_BGRX;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality < 1 ? 1 : quality > 100 ? 100 : quality, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    const auto* px = reinterpret_cast<const std::uint32_t*>(data + static_cast<size_t>(cinfo.next_scanline) * stride);
    bool opaque = true;
    for (int x = 0; alpha && opaque && x < w; ++x) opaque = px[x] >> 24 == 255;
    JSAMPROW rows[1] = {const_cast<JSAMPROW>(reinterpret_cast<const unsigned char*>(px))};
    if (!opaque) {
      for (int x = 0; x < w; ++x) {
        const std::uint32_t v = px[x], lift = 255 - (v >> 24);
        // Premultiplied over white: c + (255 − a), in each channel.
        row[static_cast<size_t>(x)] = (((v >> 16) & 0xFF) + lift) << 16 | (((v >> 8) & 0xFF) + lift) << 8 |
                                      ((v & 0xFF) + lift);
      }
      rows[0] = reinterpret_cast<JSAMPROW>(row.data());
    }
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  std::vector<std::uint8_t> bytes(out, out + outSize);
  std::free(out);
  return bytes;
}

}  // namespace qf::native
