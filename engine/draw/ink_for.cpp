/*
 * Picks black-ish or white text by averaging the brightness of a picture's central area.
 */
#include "engine/draw/ink_for.h"

#include <cmath>

namespace qf::draw {

DrawOptions inkOptions() {
  DrawOptions o;
  o.previews = true;
  o.fast = true;
  o.screen = true;
  return o;
}

std::string inkFor(const uint8_t* rgba, int w, int h) {
  const std::string ink = "#1E1A16";
  if (!rgba || w <= 0 || h <= 0) return ink;
  // Rounds outwards so that small pictures keep some pixels: a width of 34 gives columns 6 to 27.
  const int x0 = static_cast<int>(std::floor(w * 0.2)), x1 = static_cast<int>(std::ceil(w * 0.8));
  const int y0 = static_cast<int>(std::floor(h * 0.3)), y1 = static_cast<int>(std::ceil(h * 0.7));
  double sum = 0;
  long n = 0;
  for (int y = y0; y < y1 && y < h; ++y)
    for (int x = x0; x < x1 && x < w; ++x) {
      const uint8_t* p = rgba + (static_cast<size_t>(y) * w + x) * 4;
      const double a = p[3] / 255.0;
      // A clear pixel adds 1, as white paper would; opaque grey 63 adds about 0.25.
      sum += (1 - a) + a * (0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2]) / 255;
      ++n;
    }
  if (n == 0) return ink;
  return sum / n < 0.45 ? "#FFFFFF" : ink;
}

}  // namespace qf::draw
