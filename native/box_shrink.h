#pragma once
// A picture shrunk by a whole factor while its rows arrive: a reduced decode
// then holds the shrunk picture and a row or two, never the full raster.
#include <cstdint>
#include <vector>

#include "native/png.h"

namespace qf::native {

class BoxShrink {
 public:
  // The full picture is `w` × `h`; each pixel of the result is the average
  // of a `factor` × `factor` square of it (less at the right and bottom
  // edges). `inOrder` when each row comes once, top to bottom; otherwise
  // (interlaced pictures) every pixel must still come exactly once.
  BoxShrink(int w, int h, int factor, bool inOrder);

  // `count` pixels of row `y`, 8-bit R, G, B, A with premultiplied colour,
  // at columns x0, x0 + step, …
  void add(int y, const std::uint8_t* rgba, int x0, int step, int count);

  // The shrunk picture, as the rows were stored. Call once, after every row.
  Surface finish();

 private:
  void flush(int outRow, int sumRow);

  int w_, h_, factor_;
  bool inOrder_;
  Surface out_;
  std::vector<std::uint32_t> sums_;  // R, G, B, A per pixel of the band (or of the whole result)
};

}  // namespace qf::native
