#pragma once
// A stack's colour table as a .cube file, the plain text colour table most
// photo and video tools read: TITLE, LUT_3D_SIZE 33, the 0 … 1 domain, then
// one "r g b" line per grid point, red varying fastest.
#include <string>

#include "engine/looks/colour_table.h"

namespace qf::looks {

// `stack` holds outputs × 255, as a stack's table does.
std::string cubeFile(const std::string& title, const ColourTable& stack);

}  // namespace qf::looks
