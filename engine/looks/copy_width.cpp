/*
 * Doubles from 512 until 1.1 × need fits, so 470 gives 1024, then applies the screen and photo
 * limits.
 */
#include "engine/looks/copy_width.h"

#include <algorithm>

namespace qf::looks {

int copyWidth(double need, int natural, int preview, bool screen) {
  long w = 512;
  while (w < 1.1 * need && w < natural) w *= 2;
  if (screen) w = std::min<long>(w, std::max(2048, preview));
  return static_cast<int>(std::max<long>(1, std::min<long>(w, natural)));
}

}  // namespace qf::looks
