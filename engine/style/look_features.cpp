/*
 * Measures how a photo looks and turns the result into a vector, so that the distance between two
 * vectors tells how far apart two looks are. lookFeatures converts the pixels to Lab and gathers
 * its sums in one pass, then goes over the stored lightness again for sharpness. lookVector scales
 * and weights those numbers, and lookDistance compares two such vectors. Sharpness stays out of
 * the vector, and alpha is not read.
 */
#include "engine/style/look_features.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/error.h"

namespace qf::style {

namespace {

struct Lab {
  double L, a, b;
};

// Undoes the sRGB curve for a channel in 0 to 1; the darkest values lie on a straight line.
double linear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

double labF(double t) {
  constexpr double d = 6.0 / 29;
  return t > d * d * d ? std::cbrt(t) : t / (3 * d * d) + 4.0 / 29;
}

// The 256 decoded values, once: each pixel then costs three look-ups.
const std::array<double, 256>& linearTable() {
  static const std::array<double, 256> t = [] {
    std::array<double, 256> out{};
    for (int i = 0; i < 256; ++i) out[size_t(i)] = linear(i / 255.0);
    return out;
  }();
  return t;
}

Lab toLab(std::uint8_t R, std::uint8_t G, std::uint8_t B) {
  const auto& lin = linearTable();
  double r = lin[R], g = lin[G], b = lin[B];
  // Dividing X and Z by those of the white point brings white to about 1 on all three, so greys
  // get a and b near 0.
  double X = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
  double Y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
  double Z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;
  double fx = labF(X), fy = labF(Y), fz = labF(Z);
  return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

// Finds the first whole lightness step by which a share p of the pixels, counted from the darkest,
// is reached. For 1000 pixels and p = 0.02, need is 20; with 15 pixels below step 5 and 10 in it,
// the answer is 0.05. Asking for at least one pixel passes over empty steps at the dark end.
double percentile(const std::array<long, 101>& hist, long n, double p) {
  long need = static_cast<long>(std::ceil(p * n)), seen = 0;
  for (int i = 0; i <= 100; ++i) {
    seen += hist[size_t(i)];
    if (seen >= std::max(1L, need)) return i / 100.0;
  }
  return 1;
}

// Feature scales and weights of the vector, in the order of its first 13 numbers.
struct Scaled {
  double LookFeatures::*field;
  double scale, weight;
};
constexpr Scaled kScaled[] = {
    {&LookFeatures::Lm, 0.15, 0.6},  {&LookFeatures::Ls, 0.055, 1.1}, {&LookFeatures::p02, 0.06, 0.7},
    {&LookFeatures::p98, 0.08, 0.5}, {&LookFeatures::Cm, 7, 1.3},     {&LookFeatures::Cs, 6, 0.4},
    {&LookFeatures::am, 4, 0.8},     {&LookFeatures::bm, 5, 1.1},     {&LookFeatures::sa, 5, 0.45},
    {&LookFeatures::sb, 5, 0.45},    {&LookFeatures::ha, 5, 0.45},    {&LookFeatures::hb, 5, 0.45},
    {&LookFeatures::mono, 0.25, 1.6},
};
// 1.2 / (0.35·√2): a palette share counts about as much as a feature.
constexpr double kPaletteWeight = 2.4243661;
// A grey pixel counts 10 and a coloured one its chroma, so one of chroma 40 weighs as much as four
// greys.
constexpr double kGreyWeight = 10;

}  // namespace

LookFeatures lookFeatures(std::span<const std::uint8_t> rgba, int w, int h) {
  if (w <= 0 || h <= 0 || rgba.size() < size_t(w) * size_t(h) * 4)
    throw Error("the picture is empty or shorter than its size");
  const long n = long(w) * h;
  // Kept per pixel because the sharpness pass needs each one's neighbours.
  std::vector<double> Ls(static_cast<size_t>(n));
  std::array<long, 101> hist{};
  double sL = 0, sL2 = 0, sC = 0, sC2 = 0, sa = 0, sb = 0;
  double shA = 0, shB = 0, hiA = 0, hiB = 0;
  long shN = 0, hiN = 0, monoN = 0;
  std::array<double, kPaletteBins> weight{};
  std::array<std::array<double, 3>, kPaletteBins> colour{};
  for (long i = 0; i < n; ++i) {
    const std::uint8_t* p = rgba.data() + size_t(i) * 4;
    Lab c = toLab(p[0], p[1], p[2]);
    double C = std::hypot(c.a, c.b);
    Ls[size_t(i)] = c.L;
    sL += c.L;
    sL2 += c.L * c.L;
    sC += C;
    sC2 += C * C;
    sa += c.a;
    sb += c.b;
    // Rounding can put L slightly outside 0 to 100, hence the clamp.
    hist[size_t(std::clamp(static_cast<int>(std::floor(c.L)), 0, 100))]++;
    if (c.L < 30) shA += c.a, shB += c.b, ++shN;
    if (c.L > 70) hiA += c.a, hiB += c.b, ++hiN;
    if (C < 5) ++monoN;
    // The last bin takes greys up to a chroma of 6, while the mono count above stops below 5, so a
    // pixel of 5.5 is grey in the palette but not counted as mono.
    int bin = kPaletteBins - 1;
    double wgt = kGreyWeight;
    if (C > 6) {
      double hue = std::atan2(c.b, c.a) * 180 / M_PI;
      if (hue < 0) hue += 360;
      // Each bin spans 30 degrees: a hue of -90 becomes 270 and falls in bin 9. A tiny negative
      // hue can round to 360, which min holds in bin 11.
      bin = std::min(11, static_cast<int>(hue / 30));
      wgt = C;
    }
    weight[size_t(bin)] += wgt;
    for (int k = 0; k < 3; ++k) colour[size_t(bin)][size_t(k)] += wgt * p[k];
  }
  LookFeatures f;
  const double dn = static_cast<double>(n);
  f.Lm = sL / dn / 100;
  // Rounding can bring the variance of a flat picture just below 0, and its root would then be
  // NaN.
  f.Ls = std::sqrt(std::max(0.0, sL2 / dn - (sL / dn) * (sL / dn))) / 100;
  f.p02 = percentile(hist, n, 0.02);
  f.p98 = percentile(hist, n, 0.98);
  f.Cm = sC / dn;
  f.Cs = std::sqrt(std::max(0.0, sC2 / dn - f.Cm * f.Cm));
  f.am = sa / dn;
  f.bm = sb / dn;
  // Shadows or highlights of 3 % of the pixels or fewer say nothing of their own.
  const bool shadows = shN > 0.03 * dn, highlights = hiN > 0.03 * dn;
  // Otherwise the whole picture's mean is used. Passing the test also means the count to divide by
  // is above 0.
  f.sa = shadows ? shA / shN : f.am;
  f.sb = shadows ? shB / shN : f.bm;
  f.ha = highlights ? hiA / hiN : f.am;
  f.hb = highlights ? hiB / hiN : f.bm;
  f.mono = monoN / dn;
  // Adds up the lightness steps to the right and lower neighbours, per pixel: two pixels side by
  // side at 20 and 60 give 40 / 2 = 20. The last column and row have one neighbour fewer.
  double sharp = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      double L = Ls[size_t(y) * size_t(w) + size_t(x)];
      if (x + 1 < w) sharp += std::abs(Ls[size_t(y) * size_t(w) + size_t(x + 1)] - L);
      if (y + 1 < h) sharp += std::abs(Ls[size_t(y + 1) * size_t(w) + size_t(x)] - L);
    }
  f.sharp = sharp / dn;
  double total = 0;
  for (double v : weight) total += v;
  for (int b = 0; b < kPaletteBins; ++b) {
    PaletteBin& out = f.palette[size_t(b)];
    out.weight = weight[size_t(b)] / dn;
    out.share = total > 0 ? weight[size_t(b)] / total : 0;
    for (int k = 0; k < 3; ++k)
      out.rgb[size_t(k)] = weight[size_t(b)] > 0 ? colour[size_t(b)][size_t(k)] / weight[size_t(b)] : 0;
  }
  return f;
}

LookVector lookVector(const LookFeatures& f) {
  LookVector v{};
  size_t i = 0;
  for (const Scaled& s : kScaled) v[i++] = f.*(s.field) / s.scale * s.weight;
  // The shares add up to 1, so their roots form a vector of length 1, and two palettes with no bin
  // in common lie √2 · 2.4243661 = 3.43 apart.
  for (const PaletteBin& b : f.palette) v[i++] = std::sqrt(b.share) * kPaletteWeight;
  return v;
}

double lookDistance(const LookVector& a, const LookVector& b) {
  double s = 0;
  for (size_t i = 0; i < a.size(); ++i) s += (a[i] - b[i]) * (a[i] - b[i]);
  return std::sqrt(s);
}

}  // namespace qf::style
