#pragma once
// Tx: every text the program shows goes through here. The English text is the
// key; other languages are looked up by it (English only for now, so the
// table answers the key itself).
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace qf {

// The text in the current language.
std::string tx(std::string_view en);
// The same, with {0}, {1}, … filled from args (each may appear more than once,
// in any order; white space around placeholders is kept as written).
std::string tx(std::string_view en, std::initializer_list<std::string_view> args);

// Fills {0}, {1}, … in an already translated template; a placeholder with no
// value becomes empty text.
std::string fillPlaceholders(std::string_view text, std::initializer_list<std::string_view> args);

// The language table in use: English texts (trimmed) to translations. An
// empty table means English. Chosen once at start-up.
void useTranslations(std::string lang, std::map<std::string, std::string, std::less<>> table);
const std::string& txLanguage();
// Texts asked for in this run that the table lacks (diagnostics).
const std::set<std::string, std::less<>>& txMissing();

}  // namespace qf
