#pragma once
// A stack's colour table made ready for 8-bit RGBA pixels, and its
// application: every pixel's red, green and blue through trilinear
// interpolation in the table (red, then green, then blue), rounded to the
// nearest level (ties to even); alpha untouched.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/looks/colour_table.h"

namespace qf::looks {

class PixelTable {
 public:
  // From a stack's table (outputs × 255).
  explicit PixelTable(const ColourTable& stack);

  // Vectorised (SSE2 natively, SIMD128 in WebAssembly).
  void apply(std::uint8_t* rgba, size_t pixels) const;
  // The plain loop in double precision, the reference the vector one is held to.
  void applyScalar(std::uint8_t* rgba, size_t pixels) const;

 private:
  ColourTable table_;                 // outputs × 255, for the plain loop
  std::vector<std::int16_t> pairs_;   // per cell: R, R+1, G, G+1, B, B+1 of the next red, × 64, then 2 blanks
};

}  // namespace qf::looks
