#include "native/box_blur.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace qf::native {
namespace {

// Box widths whose three passes come closest to a Gaussian of deviation sigma.
std::array<int, 3> gaussBoxes(double sigma) {
  const double ideal = std::sqrt(12 * sigma * sigma / 3 + 1);
  int wl = static_cast<int>(std::floor(ideal));
  if (wl % 2 == 0) --wl;
  const int wu = wl + 2;
  const double mIdeal = (12 * sigma * sigma - 3.0 * wl * wl - 4.0 * 3 * wl - 3 * 3) / (-4.0 * wl - 4);
  const int m = static_cast<int>(std::lround(mIdeal));
  std::array<int, 3> out{};
  for (int i = 0; i < 3; ++i) out[static_cast<size_t>(i)] = i < m ? wl : wu;
  return out;
}

// One pass of a box blur of radius r down each column, swept a row at a time
// so that memory is read in order and each step is one vector operation
// across the row. Outside the picture counts as transparent.
void boxColumns(uint8_t* data, int w, int h, int stride, int r, std::vector<uint8_t>& copy,
                std::vector<uint32_t>& sums) {
  if (r <= 0) return;
  copy.assign(data, data + static_cast<ptrdiff_t>(h) * stride);
  sums.assign(static_cast<size_t>(w), 0);
  // sum / (2r + 1), rounded, as a multiply and a shift.
  const uint32_t inv = static_cast<uint32_t>((1u << 24) / static_cast<uint32_t>(2 * r + 1));
  uint32_t* __restrict sum = sums.data();
  auto row = [&](int y) -> const uint8_t* __restrict { return copy.data() + static_cast<ptrdiff_t>(y) * stride; };
  for (int y = 0; y <= r && y < h; ++y) {
    const uint8_t* __restrict in = row(y);
    for (int x = 0; x < w; ++x) sum[x] += in[x];
  }
  for (int y = 0; y < h; ++y) {
    uint8_t* __restrict line = data + static_cast<ptrdiff_t>(y) * stride;
    for (int x = 0; x < w; ++x) line[x] = static_cast<uint8_t>(std::min<uint32_t>(255, (sum[x] * inv + (1u << 23)) >> 24));
    const int out = y - r, in = y + r + 1;
    if (out >= 0) {
      const uint8_t* __restrict gone = row(out);
      for (int x = 0; x < w; ++x) sum[x] -= gone[x];
    }
    if (in < h) {
      const uint8_t* __restrict come = row(in);
      for (int x = 0; x < w; ++x) sum[x] += come[x];
    }
  }
}

// `from` (h rows of w) turned over its diagonal into `to` (w rows of h), in
// tiles that stay in the cache.
void transposeA8(const uint8_t* from, int fromStride, int w, int h, uint8_t* to, int toStride) {
  constexpr int kTile = 32;
  for (int y0 = 0; y0 < h; y0 += kTile)
    for (int x0 = 0; x0 < w; x0 += kTile)
      for (int y = y0; y < std::min(h, y0 + kTile); ++y)
        for (int x = x0; x < std::min(w, x0 + kTile); ++x)
          to[static_cast<ptrdiff_t>(x) * toStride + y] = from[static_cast<ptrdiff_t>(y) * fromStride + x];
}

}  // namespace

// The passes along the rows run down the columns of the turned-over mask,
// where they are vector operations too.
void blurA8(cairo_surface_t* s, double sigma) {
  if (sigma < 0.5) return;
  cairo_surface_flush(s);
  uint8_t* data = cairo_image_surface_get_data(s);
  const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  const int stride = cairo_image_surface_get_stride(s);
  std::vector<uint8_t> copy;
  std::vector<uint32_t> sums;
  const int turnedStride = (h + 15) / 16 * 16;
  std::vector<uint8_t> turned(static_cast<size_t>(turnedStride) * static_cast<size_t>(w));
  transposeA8(data, stride, w, h, turned.data(), turnedStride);
  for (int b : gaussBoxes(sigma)) boxColumns(turned.data(), h, w, turnedStride, (b - 1) / 2, copy, sums);
  transposeA8(turned.data(), turnedStride, h, w, data, stride);
  for (int b : gaussBoxes(sigma)) boxColumns(data, w, h, stride, (b - 1) / 2, copy, sums);
  cairo_surface_mark_dirty(s);
}

}  // namespace qf::native
