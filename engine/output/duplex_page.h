#pragma once
// The duplex calibration sheet. Printed on both sides, its front carries a
// cross at the middle of the sheet and its back two millimetre scales at the
// same place; held up to a light, the front's cross lines fall on the
// scales at the shift the printer gives the back. That reading, stored as
// the back shift (`dbx`, `dby`), moves every back side by as much from then
// on, so that front and back meet again.
#include <nlohmann/json.hpp>

#include "engine/draw/painter.h"
#include "engine/model/zine.h"
#include "engine/output/test_page.h"

namespace qf::output {

// The sheet's paper as the printer test page takes it; named
// "duplex-test-page-" and the paper's name.
TestPage duplexPage(const model::Sheet* open, const nlohmann::json& settings, std::string_view langTag);

// Draws side 0 (front) or 1 (back) onto a surface of page.w × page.h pixels.
void drawDuplexSide(draw::Painter& p, const TestPage& page, int side);

}  // namespace qf::output
