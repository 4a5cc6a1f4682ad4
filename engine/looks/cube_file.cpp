/*
 * Writes a colour table as .cube text, header first, then one line for each three values in the
 * table's own order.
 */
#include "engine/looks/cube_file.h"

#include <algorithm>

#include "engine/model/decimal_text.h"

namespace qf::looks {

std::string cubeFile(const std::string& title, const ColourTable& stack) {
  std::string clean = title;
  std::replace(clean.begin(), clean.end(), '"', '\'');
  std::replace(clean.begin(), clean.end(), '\n', ' ');
  std::string out = "TITLE \"" + clean + "\"\nLUT_3D_SIZE " + std::to_string(kGrid) +
                    "\nDOMAIN_MIN 0.0 0.0 0.0\nDOMAIN_MAX 1.0 1.0 1.0\n";
  // A value such as 0.500000 takes 8 characters, so a line is 3 × 8, two spaces and a newline: 27.
  out.reserve(out.size() + stack.size() / 3 * 27);
  for (size_t i = 0; i < stack.size(); i += 3) {
    for (size_t c = 0; c < 3; ++c) {
      if (c) out += ' ';
      model::appendDecimal(out, std::clamp(stack[i + c] / 255.0, 0.0, 1.0), 6, model::Zeros::keep);
    }
    out += '\n';
  }
  return out;
}

}  // namespace qf::looks
