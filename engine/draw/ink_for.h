#pragma once
// The colour for a new text on a page: white on a dark page, ink on a light
// one, judged from the page drawn small: pageCanvas() at kInkPagePx with
// editing on and inkOptions(), then inkFor() over its pixels. A drawing that
// fails gives "#1E1A16" too.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/draw/side_drawing.h"

namespace qf::draw {

// The options and size to draw the page with before judging it.
constexpr double kInkPagePx = 48;
DrawOptions inkOptions();

// From the drawn pixels (8-bit RGBA, straight alpha, rows of w × 4 bytes):
// over x 20 %–80 % and y 30 %–70 %, the mean of (1 − α) + α × luma; below
// 0.45 is dark. "#FFFFFF" or "#1E1A16"; an empty or malformed picture gives
// "#1E1A16".
std::string inkFor(const uint8_t* rgba, int w, int h);

}  // namespace qf::draw
