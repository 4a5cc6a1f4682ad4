/*
 * Applies a look to one gamma-encoded colour by changing the same three channels step after step.
 * The order matters: exposure, white balance, matrix, hue bands, grey or saturation, tone, channel
 * curves and split tone each work on the result of the one before. Channels may leave 0 … 1 on the
 * way; tone and the channel curves clamp their input, and a last clamp bounds the result.
 */
#include "engine/looks/older_colour.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qf::looks {

namespace {

double luma(const Rgb& c) { return 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2]; }

// HSV hue in degrees, 0 … 360.
double hue(const Rgb& c) {
  const double mx = std::max({c[0], c[1], c[2]}), mn = std::min({c[0], c[1], c[2]}), d = mx - mn;
  double h;
  // Divides by the spread d, so the colour must not be a grey; hueBands returns early for those.
  if (mx == c[0]) h = std::fmod((c[1] - c[2]) / d, 6.0);
  else if (mx == c[1]) h = (c[2] - c[0]) / d + 2;
  else h = (c[0] - c[1]) / d + 4;
  h *= 60;
  // Reds leaning to blue come out negative: (1, 0, 0.5) gives -30, which becomes 330.
  return h < 0 ? h + 360 : h;
}

void hueBands(const LookParams& p, Rgb& c) {
  const double C = std::max({c[0], c[1], c[2]}) - std::min({c[0], c[1], c[2]});
  if (C <= 0.0001) return;
  const double h = hue(c);
  double shift = 0, col = 0, light = 0;
  for (const auto& band : p.hx) {
    double d = std::fabs(h - band[0]);
    // Takes the short way round the circle: hues 350 and 10 are 20 degrees apart, not 340.
    if (d > 180) d = 360 - d;
    if (d >= 45) continue;
    // A smooth falloff: weight 1 at the band's centre, 0.5 at 22.5 degrees, 0 at 45. Overlapping
    // bands add up.
    const double s = 1 - d / 45, w = s * s * (3 - 2 * s);
    shift += w * band[1];
    col += w * band[2];
    light += w * band[3];
  }
  // Near-greys have an unsteady hue, so the effect fades in with the spread: half at 0.2, full
  // from 0.4.
  const double k = std::min(1.0, 2.5 * C);
  shift *= k;
  col *= k;
  light *= k;
  if (shift != 0) {
    // Turns the colour about the grey axis. Each row of factors sums to 1, so a grey would stay as
    // it is.
    const double t = shift * std::numbers::pi / 180, cs = std::cos(t), sn = std::sin(t), q = (1 - cs) / 3,
                 s3 = sn / std::sqrt(3.0);
    c = {(cs + q) * c[0] + (q - s3) * c[1] + (q + s3) * c[2], (q + s3) * c[0] + (cs + q) * c[1] + (q - s3) * c[2],
         (q - s3) * c[0] + (q + s3) * c[1] + (cs + q) * c[2]};
  }
  if (col != 0) {
    const double y = luma(c);
    for (double& v : c) v = y + (v - y) * (1 + col);
  }
  if (light != 0)
    for (double& v : c) v += light / 4;
}

double tone(const LookParams& p, double x) {
  x = std::clamp(x, 0.0, 1.0);
  if (p.sh != 0) x += p.sh * x * (1 - x) * (1 - x);
  if (p.hl != 0) x += 0.9 * p.hl * x * x * (1 - x);
  x = std::clamp(x, 0.0, 1.0);
  const double ke = std::exp(1.1 * p.ct);
  // The two halves meet at 0.5, which stays fixed. With ke = 2, 0.25 falls to 0.125 and 0.75 rises
  // to 0.875.
  if (ke != 1) x = x < 0.5 ? 0.5 * std::pow(2 * x, ke) : 1 - 0.5 * std::pow(2 - 2 * x, ke);
  return p.fd + x * (p.wp - p.fd);
}

}  // namespace

Rgb olderColour(const LookParams& p, const Rgb& in) {
  Rgb c = in;
  if (p.ex != 0) {
    const double k = std::exp2(p.ex);
    // A negative channel under a fractional power would give NaN, hence the floor at 0.
    for (double& v : c) v = std::pow(std::pow(std::max(v, 0.0), 2.2) * k, 1 / 2.2);
  }
  if (p.tm != 0 || p.tn != 0) {
    c[0] *= 1 + 0.14 * p.tm + 0.04 * p.tn;
    c[1] *= 1 + 0.03 * p.tm - 0.09 * p.tn;
    c[2] *= 1 - 0.16 * p.tm + 0.04 * p.tn;
  }
  if (p.hasMx) {
    const auto& m = p.mx;
    c = {m[0] * c[0] + m[1] * c[1] + m[2] * c[2], m[3] * c[0] + m[4] * c[1] + m[5] * c[2],
         m[6] * c[0] + m[7] * c[1] + m[8] * c[2]};
  }
  if (!p.bw) hueBands(p, c);
  if (p.bw) {
    const double g = 0.3 * c[0] + 0.59 * c[1] + 0.11 * c[2];
    c = {g, g, g};
  } else if (p.sa != 0 || p.vb != 0) {
    const double s = std::max({c[0], c[1], c[2]}) - std::min({c[0], c[1], c[2]}), y = luma(c);
    // Vibrance acts most on dull colours: its share is 1 for a grey, half at a spread of 0.3125
    // and 0 from 0.625.
    const double f = (1 + p.sa) * (1 + p.vb * (1 - std::min(1.0, 1.6 * s)));
    for (double& v : c) v = y + (v - y) * f;
  }
  for (double& v : c) v = tone(p, v);
  if (p.hasCurves)
    for (size_t i = 0; i < 3; ++i) {
      double x = std::clamp(c[i], 0.0, 1.0);
      // A positive md brightens the middle: 0.5 gives an exponent of about 0.5, which lifts 0.25
      // to about 0.5.
      if (p.md[i] != 0) x = std::pow(x, std::exp(-1.4 * p.md[i]));
      c[i] = p.bk[i] + x * (p.wh[i] - p.bk[i]);
    }
  if (p.ssa != 0 || p.hsa != 0) {
    // At y = 0.25 the shadow weight is 0.5625 and the highlight weight 0.0625, each before its
    // strength and the 0.6.
    const double y = luma(c), ws = (1 - y) * (1 - y) * p.ssa * 0.6, wh = y * y * p.hsa * 0.6;
    // Older looks read a missing tone colour as mid grey, which lays nothing in.
    for (size_t i = 0; i < 3; ++i)
      c[i] += ((p.hasSsc ? p.ssc[i] : 0.5) - 0.5) * ws + ((p.hasHsc ? p.hsc[i] : 0.5) - 0.5) * wh;
  }
  for (double& v : c) v = std::clamp(v, 0.0, 1.0);
  return c;
}

}  // namespace qf::looks
