/*
 * Caps the usual and minimum sizes at the free area, then centres the capped window inside it.
 */
#include "host/app/window_fit.h"

#include <algorithm>

namespace qf::host {

WindowFit fitWindow(const ScreenArea& area) {
  WindowFit fit;
  fit.width = std::min(windowWidth, area.width);
  fit.height = std::min(windowHeight, area.height);
  fit.minWidth = std::min(windowMinWidth, area.width);
  fit.minHeight = std::min(windowMinHeight, area.height);
  fit.x = area.x + (area.width - fit.width) / 2;
  // Height 1024 against 900 leaves 124, so y is 62 below the area's top.
  fit.y = area.y + (area.height - fit.height) / 2;
  return fit;
}

}  // namespace qf::host
