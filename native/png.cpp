/*
 * Turns Cairo surfaces into PNG and back, and measures how two of them differ. Writing encodes
 * into memory first and hands over the finished bytes, and reading converts what is not ARGB32.
 * The comparisons look at pixel memory through a small view and work on premultiplied values; only
 * the lookup of a single pixel undoes the premultiplication.
 */
#include "native/png.h"

#include <algorithm>
#include <cstdlib>

#include "engine/error.h"
#include "native/files/replace_file.h"
#include "native/files/system_reason.h"

namespace qf::native {

namespace {

// Borrows the surface's memory, so it must not outlive the surface. Rows lie `stride` bytes apart,
// which may be more than width × 4, and `at` checks no bounds.
struct Pixels {
  const unsigned char* data;
  int width, height, stride;
  uint32_t at(int x, int y) const {
    return *reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride + x * 4);
  }
};

Pixels pixels(cairo_surface_t* s) {
  // Finishes pending drawing, so that the memory read through the view holds it.
  cairo_surface_flush(s);
  return {cairo_image_surface_get_data(s), cairo_image_surface_get_width(s),
          cairo_image_surface_get_height(s), cairo_image_surface_get_stride(s)};
}

// The largest difference among the four bytes, alpha included: 0xFF102030 against 0xFF142010 gives
// 32, from the lowest byte.
int channelDelta(uint32_t p, uint32_t q) {
  int d = 0;
  for (int shift = 0; shift < 32; shift += 8)
    d = std::max(d, std::abs(static_cast<int>((p >> shift) & 255) - static_cast<int>((q >> shift) & 255)));
  return d;
}

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
  auto* out = static_cast<std::vector<uint8_t>*>(closure);
  out->insert(out->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

Surface makeSurface(int width, int height) {
  Surface s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
  if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS)
    throw Error(cairo_status_to_string(cairo_surface_status(s.get())));
  return s;
}

void writePng(cairo_surface_t* surface, const std::string& path) {
  if (int err = files::replaceFile(path, encodePng(surface)))
    throw Error("cannot write " + path + ": " + files::systemReason(err));
}

Surface readPng(const std::string& path) {
  Surface s(cairo_image_surface_create_from_png(path.c_str()));
  cairo_status_t st = cairo_surface_status(s.get());
  if (st != CAIRO_STATUS_SUCCESS) throw Error(std::string(cairo_status_to_string(st)) + ": " + path);
  if (cairo_image_surface_get_format(s.get()) == CAIRO_FORMAT_ARGB32) return s;
  // Opaque files come back as RGB24; compare everything in one format.
  Surface argb = makeSurface(cairo_image_surface_get_width(s.get()), cairo_image_surface_get_height(s.get()));
  cairo_t* cr = cairo_create(argb.get());
  cairo_set_source_surface(cr, s.get(), 0, 0);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_destroy(cr);
  return argb;
}

std::vector<uint8_t> encodePng(cairo_surface_t* surface) {
  std::vector<uint8_t> out;
  cairo_status_t st = cairo_surface_write_to_png_stream(surface, appendBytes, &out);
  if (st != CAIRO_STATUS_SUCCESS) throw Error(cairo_status_to_string(st));
  return out;
}

ImageDiff compareImages(cairo_surface_t* a, cairo_surface_t* b, int tolerance) {
  ImageDiff d;
  Pixels pa = pixels(a), pb = pixels(b);
  // The defaults go back untouched, so pictures of different sizes have a share of 1.
  if (pa.width != pb.width || pa.height != pb.height) return d;
  d.sameSize = true;
  d.total = static_cast<long>(pa.width) * pa.height;
  for (int y = 0; y < pa.height; ++y) {
    for (int x = 0; x < pa.width; ++x) {
      int delta = channelDelta(pa.at(x, y), pb.at(x, y));
      d.maxDelta = std::max(d.maxDelta, delta);
      if (delta > tolerance) ++d.differing;
    }
  }
  // Without pixels there is nothing to divide by; two empty pictures of the same size count as
  // equal.
  d.share = d.total ? static_cast<double>(d.differing) / d.total : 0;
  return d;
}

Surface diffImage(cairo_surface_t* a, cairo_surface_t* b, int tolerance) {
  Pixels pa = pixels(a), pb = pixels(b);
  if (pa.width != pb.width || pa.height != pb.height) return nullptr;
  Surface out = makeSurface(pa.width, pa.height);
  unsigned char* data = cairo_image_surface_get_data(out.get());
  int stride = cairo_image_surface_get_stride(out.get());
  for (int y = 0; y < pa.height; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
    for (int x = 0; x < pa.width; ++x) {
      uint32_t p = pa.at(x, y), q = pb.at(x, y);
      if (channelDelta(p, q) > tolerance) {
        row[x] = 0xFFFF0000u;
      } else {
        uint32_t g = (((q >> 16) & 255) + ((q >> 8) & 255) + (q & 255)) / 3;
        // Maps 0 to 255 onto 160 to 255: black becomes 160, 128 becomes 207 and white stays 255.
        g = 160 + g * 95 / 255;  // faded, so the red stands out
        row[x] = 0xFF000000u | (g << 16) | (g << 8) | g;
      }
    }
  }
  // The pixels were written directly into memory, which Cairo has to be told before it uses the
  // surface again.
  cairo_surface_mark_dirty(out.get());
  return out;
}

uint32_t pixelAt(cairo_surface_t* surface, int x, int y) {
  Pixels p = pixels(surface);
  if (x < 0 || y < 0 || x >= p.width || y >= p.height) return 0;
  uint32_t v = p.at(x, y);
  uint32_t a = v >> 24;
  // No colour can be recovered at zero alpha, and the division below would be by zero.
  if (a == 0) return 0;
  // Rounds to nearest: a stored 64 at alpha 128 gives (64 × 255 + 64) / 128 = 128. The cap holds a
  // channel that is larger than its alpha.
  auto un = [&](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
  return (a << 24) | (un((v >> 16) & 255) << 16) | (un((v >> 8) & 255) << 8) | un(v & 255);
}

}  // namespace qf::native
