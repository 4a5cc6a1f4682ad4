/*
 * Picks the name an export goes by and replaces reserved characters one for one, so "a/b" becomes
 * "a_b" and the length stays the same.
 */
#include "engine/output/export_name.h"

namespace qf::output {

std::string exportStem(std::string_view given, std::string_view sheetName) {
  std::string stem(!given.empty() ? given : !sheetName.empty() ? sheetName : std::string_view("zine"));
  for (char& ch : stem)
    switch (ch) {
      case '\\': case '/': case ':': case '*': case '?': case '"': case '<': case '>': case '|':
        ch = '_';
        break;
      default:
        break;
    }
  return stem;
}

}  // namespace qf::output
