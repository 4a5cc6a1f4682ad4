#pragma once
// Tx: every text the program shows goes through here. The English text is the
// key; other languages are looked up by it (English only for now, so the
// table answers the key itself).
#include <initializer_list>
#include <string>
#include <string_view>

namespace qf {

// The text in the current language.
std::string tx(std::string_view en);
// The same, with {0}, {1}, … filled from args (each may appear more than once,
// in any order; white space around placeholders is kept as written).
std::string tx(std::string_view en, std::initializer_list<std::string_view> args);

// Fills {0}, {1}, … in an already translated template.
std::string fillPlaceholders(std::string_view text, std::initializer_list<std::string_view> args);

}  // namespace qf
