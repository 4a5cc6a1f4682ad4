// The PDF page reader (poppler) over any bytes: every page drawn at a low
// resolution is a picture with a size, or qf::Error.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include <cairo.h>

#include "engine/error.h"
#include "native/pdf_pages.h"
#include "tests/fuzz/picture_limit.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const qf::native::PdfDocument pdf(std::span(data, size));
    for (int i = 0; i < std::min(pdf.pages(), 4); ++i) {
      try {
        const qf::native::Surface page = pdf.page(i, 18, qf::fuzz::maxMegapixels);
        if (cairo_image_surface_get_width(page.get()) < 1 || cairo_image_surface_get_height(page.get()) < 1)
          std::abort();
      } catch (const qf::Error&) {
      }
    }
  } catch (const qf::Error&) {
  }
  return 0;
}
