/*
 * Adds incoming pixels into per-channel sums, one set per output pixel, and divides each by the
 * number of source pixels its square covers. With rows in order the sums hold a single band,
 * written out and cleared as its last row arrives; otherwise they span the whole result and
 * finish() writes them all. A factor of 1 skips the sums.
 */
#include "native/box_shrink.h"

#include <algorithm>

namespace qf::native {

BoxShrink::BoxShrink(int w, int h, int factor, bool inOrder)
    // Past 4096 a square's sums would overflow 32 bits; no shrink is larger than the picture.
    : w_(w), h_(h), factor_(std::clamp(factor, 1, std::max(1, std::min(4096, std::max(w, h))))), inOrder_(inOrder) {
  // Rounded up, so a partial square at the edge keeps its own pixel: width 10 by factor 4 gives 3
  // columns.
  const int ow = (w + factor_ - 1) / factor_, oh = (h + factor_ - 1) / factor_;
  out_ = makeSurface(ow, oh);
  // At full size a pixel is written where it lands; only a shrink adds up.
  if (factor_ > 1) sums_.assign(static_cast<std::size_t>(ow) * (inOrder_ ? 1 : oh) * 4, 0);
}

void BoxShrink::add(int y, const std::uint8_t* rgba, int x0, int step, int count) {
  if (y < 0 || y >= h_) return;
  const int ow = cairo_image_surface_get_width(out_.get());
  if (factor_ == 1) {
    auto* row = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(out_.get()) +
                                                 static_cast<std::size_t>(y) * cairo_image_surface_get_stride(out_.get()));
    for (int i = 0, x = x0; i < count && x < w_; ++i, x += step, rgba += 4)
      row[x] = std::uint32_t{rgba[3]} << 24 | std::uint32_t{rgba[0]} << 16 | std::uint32_t{rgba[1]} << 8 | rgba[2];
    return;
  }
  std::uint32_t* sums = sums_.data() + (inOrder_ ? 0 : static_cast<std::size_t>(y / factor_) * ow * 4);
  for (int i = 0, x = x0; i < count && x < w_; ++i, x += step, rgba += 4) {
    std::uint32_t* s = sums + static_cast<std::size_t>(x / factor_) * 4;
    s[0] += rgba[0];
    s[1] += rgba[1];
    s[2] += rgba[2];
    s[3] += rgba[3];
  }
  // The picture's last row also closes a band, since the height need not be a multiple of the
  // factor.
  if (inOrder_ && (y % factor_ == factor_ - 1 || y == h_ - 1)) {
    flush(y / factor_, 0);
    std::fill(sums_.begin(), sums_.end(), 0);
  }
}

void BoxShrink::flush(int outRow, int sumRow) {
  const int ow = cairo_image_surface_get_width(out_.get());
  const int rows = std::min(factor_, h_ - outRow * factor_);
  auto* row = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(out_.get()) +
                                               static_cast<std::size_t>(outRow) * cairo_image_surface_get_stride(out_.get()));
  const std::uint32_t* s = sums_.data() + static_cast<std::size_t>(sumRow) * ow * 4;
  for (int ox = 0; ox < ow; ++ox, s += 4) {
    // Edge squares divide by what they really cover: at width 10, factor 4, column 2 has min(4, 10
    // - 8) = 2 pixels per row.
    const std::uint32_t n = static_cast<std::uint32_t>(std::min(factor_, w_ - ox * factor_) * rows);
    // Adding n / 2 rounds to nearest; even 4096 × 4096 × 255 plus that half stays below 2^32.
    auto avg = [n](std::uint32_t sum) { return (sum + n / 2) / n; };
    row[ox] = avg(s[3]) << 24 | avg(s[0]) << 16 | avg(s[1]) << 8 | avg(s[2]);
  }
}

Surface BoxShrink::finish() {
  if (factor_ > 1 && !inOrder_)
    for (int oy = 0; oy < cairo_image_surface_get_height(out_.get()); ++oy) flush(oy, oy);
  // The pixels were written straight into memory, so Cairo must be told before it draws from them.
  cairo_surface_mark_dirty(out_.get());
  return std::move(out_);
}

}  // namespace qf::native
