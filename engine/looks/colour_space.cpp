#include "engine/looks/colour_space.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace qf::looks {

namespace {

double decodePower(double v) { return std::pow((v + 0.055) / 1.055, 2.4); }
double encodePower(double v) { return 1.055 * std::pow(v, 1 / 2.4) - 0.055; }

// The curved parts of both over 0 … 1 in 4096 steps, read with linear
// interpolation: a baked table evaluates them a few hundred thousand times,
// and tables this small stay in the processor's nearest cache. Encoding
// bends hard near black, so its steps are even in the square root of the
// value. Each table runs its curve on past the joint with the straight part,
// so no step straddles the bend there; the error stays below 1e-7.
constexpr int kSteps = 1 << 12;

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
  static const Curve c(decodePower);
  return c;
}
const Curve& encodeCurve() {
  static const Curve c([](double u) { return encodePower(u * u); });
  return c;
}

// The cube root of a value ≥ 0: a first guess from the exponent's bits
// (within 4 %), then two of Halley's steps, each tripling the correct digits
// (to about 1e-13); several times quicker than the library's, which OKLab
// calls six times a colour. Inline, so OKLab's three roots overlap.
inline double cubeRoot(double x) {
  if (x <= 0) return 0;
  // Subnormal values have no exponent to guess from.
  if (x < std::numeric_limits<double>::min()) return std::cbrt(x);
  std::uint64_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  bits = bits / 3 + 0x2A9F7893782DA1CEull;
  double y;
  std::memcpy(&y, &bits, sizeof y);
  for (int i = 0; i < 2; ++i) {
    const double y3 = y * y * y;
    y *= (y3 + 2 * x) / (2 * y3 + x);
  }
  return y;
}

}  // namespace

double srgbDecode(double v) {
  if (v <= 0.04045) return v / 12.92;
  return v <= 1 ? decodeCurve().at(v) : decodePower(v);
}

double srgbEncode(double v) {
  if (v <= 0.0031308) return 12.92 * v;
  return v <= 1 ? encodeCurve().at(std::sqrt(v)) : encodePower(v);
}

Rgb linearToOklab(const Rgb& c) {
  const double r = std::max(0.0, c[0]), g = std::max(0.0, c[1]), b = std::max(0.0, c[2]);
  const double l = cubeRoot(0.4122214708 * r + 0.5363325363 * g + 0.0514459929 * b);
  const double m = cubeRoot(0.2119034982 * r + 0.6806995451 * g + 0.1073969566 * b);
  const double s = cubeRoot(0.0883024619 * r + 0.2817188376 * g + 0.6299787005 * b);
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
