#pragma once
// The type faces of the page built into the program, for native drawing.
#include "native/font_library.h"

namespace qf::host {

native::FontFiles builtInFonts();

}  // namespace qf::host
