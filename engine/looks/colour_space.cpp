#include "engine/looks/colour_space.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace qf::looks {

namespace {

double decodeExact(double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); }
double encodeExact(double v) { return v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1 / 2.4) - 0.055; }

// Both curves over 0 … 1 at 2^16 steps, read with linear interpolation: a
// baked table evaluates them a few hundred thousand times, and the steps
// keep the error below 1e-7.
constexpr int kSteps = 1 << 16;

struct Curve {
  std::vector<double> v;
  explicit Curve(double (*f)(double)) : v(kSteps + 2) {
    for (int i = 0; i <= kSteps; ++i) v[static_cast<size_t>(i)] = f(static_cast<double>(i) / kSteps);
    v[kSteps + 1] = v[kSteps];
  }
  double at(double x) const {
    const double s = x * kSteps;
    const auto i = static_cast<size_t>(s);
    return v[i] + (v[i + 1] - v[i]) * (s - static_cast<double>(i));
  }
};

const Curve& decodeCurve() {
  static const Curve c(decodeExact);
  return c;
}
const Curve& encodeCurve() {
  static const Curve c(encodeExact);
  return c;
}

}  // namespace

double srgbDecode(double v) { return v >= 0 && v <= 1 ? decodeCurve().at(v) : decodeExact(v); }

// The linear part near black stays exact: the curve bends hardest just above it.
double srgbEncode(double v) { return v > 0.0031308 && v <= 1 ? encodeCurve().at(v) : encodeExact(v); }

double smoothstep(double a, double b, double x) {
  double t = std::clamp((x - a) / (b - a), 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

Rgb linearToOklab(const Rgb& c) {
  const double r = std::max(0.0, c[0]), g = std::max(0.0, c[1]), b = std::max(0.0, c[2]);
  const double l = std::cbrt(0.4122214708 * r + 0.5363325363 * g + 0.0514459929 * b);
  const double m = std::cbrt(0.2119034982 * r + 0.6806995451 * g + 0.1073969566 * b);
  const double s = std::cbrt(0.0883024619 * r + 0.2817188376 * g + 0.6299787005 * b);
  return {0.2104542553 * l + 0.7936177850 * m - 0.0040720468 * s,
          1.9779984951 * l - 2.4285922050 * m + 0.4505937099 * s,
          0.0259040371 * l + 0.7827717662 * m - 0.8086757660 * s};
}

Rgb oklabToLinear(const Rgb& lab) {
  const double l = lab[0] + 0.3963377774 * lab[1] + 0.2158037573 * lab[2];
  const double m = lab[0] - 0.1055613458 * lab[1] - 0.0638541728 * lab[2];
  const double s = lab[0] - 0.0894841775 * lab[1] - 1.2914855480 * lab[2];
  const double l3 = l * l * l, m3 = m * m * m, s3 = s * s * s;
  return {4.0767416621 * l3 - 3.3077115913 * m3 + 0.2309699292 * s3,
          -1.2684380046 * l3 + 2.6097574011 * m3 - 0.3413193965 * s3,
          -0.0041960863 * l3 - 0.7034186147 * m3 + 1.7076147010 * s3};
}

}  // namespace qf::looks
