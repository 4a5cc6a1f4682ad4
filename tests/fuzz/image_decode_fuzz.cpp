// The JPEG, PNG and WebP decoders over any bytes, at full size and at the
// reduced size previews ask for: a picture with a size, or qf::Error.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include <cairo.h>

#include "engine/error.h"
#include "native/image_decode.h"
#include "tests/fuzz/picture_limit.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  for (const double scale : {1.0, 0.1}) {
    try {
      const qf::native::Surface picture = qf::native::decodeImage(bytes, scale, qf::fuzz::maxMegapixels);
      if (cairo_image_surface_get_width(picture.get()) < 1 || cairo_image_surface_get_height(picture.get()) < 1)
        std::abort();
    } catch (const qf::Error&) {
    }
  }
  return 0;
}
