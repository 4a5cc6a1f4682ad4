#include "engine/pictures/decode_scale.h"

#include <algorithm>
#include <cmath>

namespace qf::pictures {

double neededScale(double spanW, double spanH, double fullW, double fullH) {
  if (!(fullW > 0) || !(fullH > 0)) return 1;
  const double k = std::max(std::abs(spanW) / fullW, std::abs(spanH) / fullH);
  if (!std::isfinite(k)) return 1;
  return std::clamp(k, 1e-6, 1.0);
}

int decodeEighths(double scale) {
  // A need that lands on an eighth within rounding takes that eighth, not the next.
  const double eighths = std::ceil(scale * 8 - 1e-9);
  if (!(eighths >= 1)) return 1;
  return static_cast<int>(std::min(eighths, 8.0));
}

int shrinkFactor(double scale) {
  // As above: a scale of exactly 1/n within rounding shrinks by n.
  const double factor = std::floor(1 / scale + 1e-9);
  if (!(factor >= 1)) return 1;
  return static_cast<int>(std::min(factor, 1e6));
}

bool sameShape(double w, double h, double fullW, double fullH) {
  if (!(w > 0) || !(h > 0) || !(fullW > 0) || !(fullH > 0)) return false;
  // Each side of the copy is off by under a pixel: w·fullH − h·fullW by under fullW + fullH.
  return std::abs(w * fullH - h * fullW) < fullW + fullH;
}

}  // namespace qf::pictures
