/*
 * Resizes a rectangle of an RGBA picture by giving each output pixel the weighted mean of the
 * source area under it. spans works out, for one axis at a time, which source pixels an output
 * pixel covers and how much of it each one fills. areaScale averages along the rows into a float
 * buffer, then down the columns of that buffer, and rounds to bytes only once, at the end. Alpha
 * is averaged like the colours, which are not multiplied by it.
 */
#include "engine/style/area_scale.h"

#include <algorithm>
#include <cmath>

#include "engine/error.h"

namespace qf::style {

namespace {

// For each output index, the source indices it covers and their weights.
struct Span1 {
  // weights[k] belongs to source index first + k.
  int first = 0;
  std::vector<double> weights;
};

// The weights of one output pixel add up to 1. For 0 to 3 onto 2 pixels step is 1.5, and the first
// output pixel takes source 0 with 1 / 1.5 = 0.667 and source 1 with 0.5 / 1.5 = 0.333.
std::vector<Span1> spans(double from, double to, int out) {
  std::vector<Span1> s(static_cast<size_t>(out));
  const double step = (to - from) / out;
  for (int i = 0; i < out; ++i) {
    double a = from + i * step, b = a + step;
    // ceil(b) - 1 leaves out a pixel that b only touches: b = 2 ends at pixel 1.
    int first = static_cast<int>(std::floor(a)), last = static_cast<int>(std::ceil(b)) - 1;
    Span1& sp = s[static_cast<size_t>(i)];
    sp.first = first;
    for (int k = first; k <= last; ++k) sp.weights.push_back((std::min(b, k + 1.0) - std::max(a, double(k))) / step);
  }
  return s;
}

}  // namespace

Rgba areaScale(std::span<const std::uint8_t> rgba, int w, int h, double x0, double y0, double x1, double y1,
               int outW, int outH) {
  if (w <= 0 || h <= 0 || outW <= 0 || outH <= 0 || rgba.size() < size_t(w) * size_t(h) * 4)
    throw Error("the picture is empty or shorter than its size");
  x0 = std::clamp(x0, 0.0, double(w));
  x1 = std::clamp(x1, x0 + 1e-9, double(w));
  y0 = std::clamp(y0, 0.0, double(h));
  y1 = std::clamp(y1, y0 + 1e-9, double(h));
  const std::vector<Span1> xs = spans(x0, x1, outW), ys = spans(y0, y1, outH);
  // Rows first into a float buffer, then columns.
  const int rows0 = std::max(0, static_cast<int>(std::floor(y0))), rows1 = std::min(h, static_cast<int>(std::ceil(y1)));
  std::vector<float> across(size_t(rows1 - rows0) * size_t(outW) * 4, 0.f);
  for (int y = rows0; y < rows1; ++y) {
    const std::uint8_t* row = rgba.data() + size_t(y) * size_t(w) * 4;
    float* dst = across.data() + size_t(y - rows0) * size_t(outW) * 4;
    for (int i = 0; i < outW; ++i) {
      const Span1& sp = xs[size_t(i)];
      double acc[4] = {0, 0, 0, 0};
      for (size_t k = 0; k < sp.weights.size(); ++k) {
        // Rounding in spans can reach an index just past the edge; the clamp keeps the read inside
        // the row.
        int x = std::clamp(sp.first + static_cast<int>(k), 0, w - 1);
        for (int c = 0; c < 4; ++c) acc[c] += sp.weights[k] * row[size_t(x) * 4 + size_t(c)];
      }
      for (int c = 0; c < 4; ++c) dst[size_t(i) * 4 + size_t(c)] = static_cast<float>(acc[c]);
    }
  }
  Rgba out;
  out.w = outW;
  out.h = outH;
  out.px.assign(size_t(outW) * size_t(outH) * 4, 0);
  for (int j = 0; j < outH; ++j) {
    const Span1& sp = ys[size_t(j)];
    for (int i = 0; i < outW; ++i) {
      double acc[4] = {0, 0, 0, 0};
      for (size_t k = 0; k < sp.weights.size(); ++k) {
        // The buffer begins at source row rows0, hence the shift after the clamp.
        int y = std::clamp(sp.first + static_cast<int>(k), rows0, rows1 - 1) - rows0;
        const float* src = across.data() + (size_t(y) * size_t(outW) + size_t(i)) * 4;
        for (int c = 0; c < 4; ++c) acc[c] += sp.weights[k] * src[c];
      }
      for (int c = 0; c < 4; ++c)
        out.px[(size_t(j) * size_t(outW) + size_t(i)) * 4 + size_t(c)] =
            static_cast<std::uint8_t>(std::clamp(std::lround(acc[c]), 0L, 255L));
    }
  }
  return out;
}

Rgba scaledToWidth(std::span<const std::uint8_t> rgba, int w, int h, int width) {
  // 4000 × 3000 at width 300 gives 225; 1000 × 1 at width 100 rounds to 0 and becomes 1. A w of 0
  // gets through here, and areaScale then throws.
  int height = std::max(1, static_cast<int>(std::lround(double(h) * width / std::max(1, w))));
  return areaScale(rgba, w, h, 0, 0, w, h, width, height);
}

}  // namespace qf::style
