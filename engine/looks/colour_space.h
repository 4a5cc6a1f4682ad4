#pragma once
// sRGB and OKLab in double precision, and the smoothstep every look curve
// is shaped with. Shared by the colour models and the film texture.
#include <algorithm>
#include <array>

namespace qf::looks {

using Rgb = std::array<double, 3>;

double srgbDecode(double v);  // gamma-encoded 0 … 1 to linear light
double srgbEncode(double v);  // linear light to gamma-encoded
// Inline: the colour models call it a dozen times a colour.
inline double smoothstep(double a, double b, double x) {
  const double t = std::clamp((x - a) / (b - a), 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

Rgb linearToOklab(const Rgb& c);  // channels clamped at 0 first
Rgb oklabToLinear(const Rgb& lab);

}  // namespace qf::looks
