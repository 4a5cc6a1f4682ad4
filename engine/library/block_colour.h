#pragma once
// The coloured block that stands in for a zine without a picture: a colour
// that stays the same for the same name, and the name's first letter on it.
#include <string>
#include <string_view>

namespace qf::library {

// One of the twelve block colours ("#F2B632" …), picked by a hash of the
// name's characters (each one's first UTF-16 unit), so a zine keeps its
// colour across runs and devices.
std::string pjCol(std::string_view name);

// The first character of the name after any blanks (a whole character,
// never half of one), "?" for an empty or blank name.
std::string blockLetter(std::string_view name);

}  // namespace qf::library
