#include "engine/looks/film_colour.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qf::looks {

namespace {

constexpr double kDeg = std::numbers::pi / 180;

double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

void colour(const LookParams& p, Rgb& c) {
  Rgb lab = linearToOklab(c);
  const double C = std::sqrt(lab[1] * lab[1] + lab[2] * lab[2]);
  double dc = p.sa, dh = 0, dl = 0;
  if (!p.hx.empty()) {
    double h = std::atan2(lab[2], lab[1]) / kDeg;
    if (h < 0) h += 360;
    for (const auto& band : p.hx) {
      double d = std::fabs(h - band[0]);
      d = std::fmod(d, 360.0);
      if (d > 180) d = 360 - d;
      if (d >= 50) continue;
      double w = smoothstep(0, 1, 1 - d / 50);
      dh += w * band[1];
      dc += w * band[2];
      dl += w * band[3];
    }
  }
  const double kc = std::min(1.0, C / 0.08);
  const double L = lab[0];
  const double den = 1 - p.dsh * (1 - smoothstep(0.05, 0.35, L)) - p.dhl * smoothstep(0.7, 1, L);
  const double C2 = C * std::max(0.0, (1 + dc) * (1 + p.vb * std::max(0.0, 1 - C / 0.2)) * den);
  const double L2 = L + dl * kc * 0.08 * std::min(1.0, C2 / 0.1);
  // The new chroma along the old hue, turned by dh·kc degrees: the same as
  // going through the hue angle and back, without the angle's sine and
  // cosine (a grey has no hue, and C2 is 0 there).
  const double k = C > 0 ? C2 / C : 0;
  double a = lab[1] * k, b = lab[2] * k;
  if (const double turn = dh * kc * kDeg; turn != 0) {
    const double cs = std::cos(turn), sn = std::sin(turn);
    const double ta = a * cs - b * sn;
    b = a * sn + b * cs;
    a = ta;
  }
  c = oklabToLinear({L2, a, b});
}

double tone(const LookParams& p, double v, size_t i) {
  v = srgbEncode(std::max(v, 0.0));
  if (v > 0.8) v = 0.8 + 0.2 * std::tanh((v - 0.8) / 0.2);
  v = clamp01(v);
  const double kk = p.curve[i];
  if (kk != 1) v = v < 0.46 ? 0.46 * std::pow(v / 0.46, kk) : 1 - 0.54 * std::pow((1 - v) / 0.54, kk);
  if (p.md[i] != 0) v = std::pow(v, std::exp(-1.4 * p.md[i]));
  if (p.sh != 0) v += p.sh * v * (1 - v) * (1 - v);
  if (p.hl != 0) v += 0.9 * p.hl * v * v * (1 - v);
  v = p.fd + clamp01(v) * (p.wp - p.fd);
  return p.bk[i] + v * (p.wh[i] - p.bk[i]);
}

void splitTone(const LookParams& p, Rgb& c) {
  Rgb lab = linearToOklab({srgbDecode(clamp01(c[0])), srgbDecode(clamp01(c[1])), srgbDecode(clamp01(c[2]))});
  const double w1 = (1 - smoothstep(0.15, 0.6, lab[0])) * p.ssa * 0.03;
  const double w2 = smoothstep(0.55, 0.95, lab[0]) * p.hsa * 0.03;
  const auto& ds = p.ssDir;
  const auto& dh = p.hsDir;
  lab[1] += ds[0] * w1 + dh[0] * w2;
  lab[2] += ds[1] * w1 + dh[1] * w2;
  Rgb lin = oklabToLinear(lab);
  for (size_t i = 0; i < 3; ++i) c[i] = srgbEncode(clamp01(lin[i]));
}

// Each channel's tone curve over linear light 0 … 1 in steps even in the
// value's square root (encoding bends hard near black), read with linear
// interpolation: baking a table then takes three lookups a colour instead of
// three curves of powers and a tanh. Below kExactBelow, where the contrast's
// power may bend too sharply for any steps, and above 1, the curve itself.
constexpr int kToneSteps = 1 << 12;
constexpr double kExactBelow = 1e-4;

}  // namespace

FilmColour::FilmColour(const LookParams& p) : p_(p) {
  for (size_t i = 0; i < 3; ++i) {
    tone_[i].resize(kToneSteps + 2);
    for (int k = 0; k <= kToneSteps; ++k) {
      const double u = static_cast<double>(k) / kToneSteps;
      tone_[i][static_cast<size_t>(k)] = tone(p_, u * u, i);
    }
    tone_[i][kToneSteps + 1] = tone_[i][kToneSteps];
  }
}

double FilmColour::toneOf(double v, size_t i) const {
  if (v < kExactBelow || v > 1) return tone(p_, v, i);
  const double s = std::sqrt(v) * kToneSteps;
  const auto k = static_cast<size_t>(s);
  const std::vector<double>& t = tone_[i];
  return t[k] + (t[k + 1] - t[k]) * (s - static_cast<double>(k));
}

Rgb FilmColour::operator()(const Rgb& linear) const {
  const LookParams& p = p_;
  Rgb c = linear;
  for (size_t i = 0; i < 3; ++i) c[i] *= p.gain[i];
  if (p.bw) {
    const double y = 0.25 * c[0] + 0.65 * c[1] + 0.1 * c[2];
    c = {y, y, y};
  } else {
    colour(p, c);
  }
  for (size_t i = 0; i < 3; ++i) c[i] = toneOf(c[i], i);
  if (p.ssa != 0 || p.hsa != 0) splitTone(p, c);
  for (double& v : c) v = clamp01(v);
  return c;
}

}  // namespace qf::looks
