#pragma once
// Scaling an RGBA picture by averaging the source area under each output
// pixel (a box filter with fractional edges): the resampling the style
// measures are taken on, so they do not depend on who decoded the photo.
#include <cstdint>
#include <span>
#include <vector>

namespace qf::style {

struct Rgba {
  std::vector<std::uint8_t> px;  // w × h × 4
  int w = 0, h = 0;
};

// The source rectangle [x0, x1) × [y0, y1) (pixels, fractions allowed) of a
// w × h picture onto outW × outH pixels.
Rgba areaScale(std::span<const std::uint8_t> rgba, int w, int h, double x0, double y0, double x1, double y1,
               int outW, int outH);

// The whole picture `width` pixels wide, its height in proportion (at least 1).
Rgba scaledToWidth(std::span<const std::uint8_t> rgba, int w, int h, int width);

}  // namespace qf::style
