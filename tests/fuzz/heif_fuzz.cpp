// The HEIF image reader over any bytes, whole and from its thumbnails: every
// top-level image a picture, or qf::Error.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/error.h"
#include "native/heif_image.h"
#include "tests/fuzz/picture_limit.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    qf::native::HeifFile file(std::span(data, size));
    for (int i = 0; i < std::min(file.images(), 4); ++i) {
      try {
        file.image(i, qf::fuzz::maxMegapixels);
      } catch (const qf::Error&) {
      }
      try {
        file.imageAtLeast(i, 64, qf::fuzz::maxMegapixels);
      } catch (const qf::Error&) {
      }
    }
  } catch (const qf::Error&) {
  }
  return 0;
}
