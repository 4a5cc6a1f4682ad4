/*
 * Turns a look's parameters into a 33-point table by running its colour model over a regular grid,
 * and reads or chains such tables by trilinear interpolation. evaluate fills a grid of a given
 * size; lookTable copies a full run, quickLookTable spreads a coarse one over the same layout, and
 * stackTable feeds each entry's result into the next through sampleTable.
 */
#include "engine/looks/colour_table.h"

#include <algorithm>
#include <cmath>

#include "engine/looks/film_colour.h"
#include "engine/looks/older_colour.h"

namespace qf::looks {

namespace {

// Offset of a point's red value; green and blue follow at +1 and +2. One step in red moves 3
// floats, in green 99, in blue 3267.
size_t at(int r, int g, int b) { return ((static_cast<size_t>(b) * kGrid + g) * kGrid + r) * 3; }

// Evaluates at n × n × n points, step 1/(n−1), red fastest.
std::vector<Rgb> evaluate(const LookParams& p, int n) {
  std::vector<Rgb> out(static_cast<size_t>(n) * n * n);
  const double step = 1.0 / (n - 1);
  std::vector<double> linear(static_cast<size_t>(n));
  // The film model takes linear light, so each grid step is decoded once here instead of three
  // times per point.
  for (int i = 0; i < n; ++i) linear[static_cast<size_t>(i)] = srgbDecode(i * step);
  auto lin = [&](int i) { return linear[static_cast<size_t>(i)]; };
  size_t i = 0;
  if (p.film) {
    const FilmColour film(p);
    for (int b = 0; b < n; ++b)
      for (int g = 0; g < n; ++g)
        for (int r = 0; r < n; ++r) out[i++] = film({lin(r), lin(g), lin(b)});
    return out;
  }
  // The older model gets the gamma-encoded grid values, not the linear ones.
  for (int b = 0; b < n; ++b)
    for (int g = 0; g < n; ++g)
      for (int r = 0; r < n; ++r) out[i++] = olderColour(p, {r * step, g * step, b * step});
  return out;
}

}  // namespace

ColourTable lookTable(const LookParams& p) {
  const std::vector<Rgb> v = evaluate(p, kGrid);
  ColourTable t(kTableFloats);
  for (size_t i = 0; i < v.size(); ++i)
    for (size_t c = 0; c < 3; ++c) t[i * 3 + c] = static_cast<float>(v[i][c]);
  return t;
}

ColourTable quickLookTable(const LookParams& p) {
  const int n = kQuickGrid;
  const std::vector<Rgb> v = evaluate(p, n);
  auto q = [&](int r, int g, int b) -> const Rgb& { return v[(static_cast<size_t>(b) * n + g) * n + r]; };
  // Grid index j of 33 sits at j/2 on the 17-point grid.
  auto cell = [](int j, int& i0, double& f) {
    // The cap keeps i0 + 1 on the coarse grid: j = 5 gives cell 2 and f = 0.5, while j = 32 gives
    // cell 15 and f = 1, which reads point 16.
    i0 = std::min(15, j / 2);
    f = j / 2.0 - i0;
  };
  ColourTable t(kTableFloats);
  for (int b = 0; b < kGrid; ++b)
    for (int g = 0; g < kGrid; ++g)
      for (int r = 0; r < kGrid; ++r) {
        int r0, g0, b0;
        double fr, fg, fb;
        cell(r, r0, fr);
        cell(g, g0, fg);
        cell(b, b0, fb);
        for (size_t c = 0; c < 3; ++c) {
          auto lr = [&](int gi, int bi) { return q(r0, gi, bi)[c] + (q(r0 + 1, gi, bi)[c] - q(r0, gi, bi)[c]) * fr; };
          const double c0 = lr(g0, b0) + (lr(g0 + 1, b0) - lr(g0, b0)) * fg;
          const double c1 = lr(g0, b0 + 1) + (lr(g0 + 1, b0 + 1) - lr(g0, b0 + 1)) * fg;
          t[at(r, g, b) + c] = static_cast<float>(c0 + (c1 - c0) * fb);
        }
      }
  return t;
}

Rgb sampleTable(const ColourTable& t, const Rgb& c) {
  int i[3];
  double f[3];
  for (size_t k = 0; k < 3; ++k) {
    const double x = std::clamp(c[k], 0.0, 1.0) * (kGrid - 1);
    // Input 1 gives x = 32, which must use cell 31 with f = 1, or the upper corner would lie
    // outside the table.
    i[k] = std::min(kGrid - 2, static_cast<int>(x));
    f[k] = x - i[k];
  }
  Rgb out{};
  for (size_t ch = 0; ch < 3; ++ch) {
    auto v = [&](int dr, int dg, int db) { return static_cast<double>(t[at(i[0] + dr, i[1] + dg, i[2] + db) + ch]); };
    auto lr = [&](int dg, int db) { return v(0, dg, db) + (v(1, dg, db) - v(0, dg, db)) * f[0]; };
    const double c0 = lr(0, 0) + (lr(1, 0) - lr(0, 0)) * f[1];
    const double c1 = lr(0, 1) + (lr(1, 1) - lr(0, 1)) * f[1];
    out[ch] = c0 + (c1 - c0) * f[2];
  }
  return out;
}

ColourTable stackTable(const std::vector<std::pair<const ColourTable*, double>>& entries) {
  ColourTable t(kTableFloats);
  for (int b = 0; b < kGrid; ++b)
    for (int g = 0; g < kGrid; ++g)
      for (int r = 0; r < kGrid; ++r) {
        const size_t here = at(r, g, b);
        Rgb c{r / 32.0, g / 32.0, b / 32.0};
        bool first = true;
        for (const auto& [table, a] : entries) {
          Rgb to;
          // The first entry's input is the grid point itself, so its table is read directly. Later
          // entries get a colour already moved off the grid and need interpolation.
          if (first) to = {(*table)[here], (*table)[here + 1], (*table)[here + 2]};
          else to = sampleTable(*table, c);
          first = false;
          // At strength 0.5 a channel at 0.2 with result 0.6 becomes 0.4, and the next entry
          // starts from there.
          for (size_t k = 0; k < 3; ++k) c[k] += (to[k] - c[k]) * a;
        }
        for (size_t k = 0; k < 3; ++k) t[here + k] = static_cast<float>(c[k] * 255);
      }
  return t;
}

}  // namespace qf::looks
