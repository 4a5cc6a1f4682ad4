// The TIFF page reader over any bytes, whole and reduced as thumbnails read
// it: every page a picture, passed over, or qf::Error.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/error.h"
#include "native/tiff_pages.h"
#include "tests/fuzz/picture_limit.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    qf::native::TiffFile file(std::span(data, size));
    // Intake takes at most a few dozen pages; more only repeats the same work.
    for (int i = 0; i < std::min(file.directories(), 8); ++i) {
      try {
        file.page(i, qf::fuzz::maxMegapixels);
      } catch (const qf::Error&) {
      }
      try {
        file.pageAtLeast(i, 64, qf::fuzz::maxMegapixels);
      } catch (const qf::Error&) {
      }
    }
  } catch (const qf::Error&) {
  }
  return 0;
}
