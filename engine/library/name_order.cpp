/*
 * Compares base letters first and falls back to the untouched names, so "Zine" and "zine" tie in
 * the first step only.
 */
#include "engine/library/name_order.h"

#include "engine/i18n/letter_fold.h"
#include "engine/pictures/natural_order.h"

namespace qf::library {

int nameCompare(std::string_view a, std::string_view b) {
  if (int c = pictures::naturalCompare(baseLetters(a), baseLetters(b))) return c;
  return pictures::naturalCompare(a, b);
}

}  // namespace qf::library
