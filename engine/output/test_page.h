#pragma once
// The printer test page: millimetre rulers at every edge (the first line that
// printed shows how far the printer cannot reach), instructions, and two
// 100 mm lines to check that nothing scales the print. Drawn at 300 dpi and
// exported as a pre-drawn page.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/draw/painter.h"
#include "engine/model/zine.h"

namespace qf::output {

constexpr double testPageDpi = 300;

struct TestPage {
  std::string paper;   // the paper's name
  double pw = 0, ph = 0;  // mm, in the sheet's orientation
  int w = 0, h = 0;       // raster pixels at 300 dpi
  std::string name;       // "printer-test-page-" and the paper's name
};

// The open sheet's paper and orientation, or with none open (null) the
// default paper of the settings, portrait.
TestPage testPage(const model::Sheet* open, const nlohmann::json& settings, std::string_view langTag);

// Draws the page onto a surface of page.w × page.h pixels.
void drawTestPage(draw::Painter& p, const TestPage& page);

}  // namespace qf::output
