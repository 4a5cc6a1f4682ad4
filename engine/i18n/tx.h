#pragma once
// Tx: every text the program shows goes through here. The English text is the
// key; the language table of this run (chosen once at start-up) maps it to
// its translation. The page, the engine and the host all read the same table.
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace qf {

// English text (trimmed) → translation.
using TxTable = std::map<std::string, std::string, std::less<>>;

// The text in the current language. White space around it is not part of the
// key and comes back as written; placeholders are left as they are.
std::string tx(std::string_view en);
// The same, with {0}, {1}, … of the translation filled from args (each may
// appear more than once, in any order; one without a value becomes empty).
std::string tx(std::string_view en, std::initializer_list<std::string_view> args);

// Fills {0}, {1}, … in an already translated template; a placeholder with no
// value becomes empty text.
std::string fillPlaceholders(std::string_view text, std::initializer_list<std::string_view> args);

// True when the text has two ASCII letters in a row. Only such texts are
// words to translate; numbers and symbols are never reported as missing.
bool txHasWords(std::string_view text);

// The text without the white space around it: what the table is keyed by.
std::string_view txCore(std::string_view text);

// The language table in use. English has none; an empty table leaves the
// interface in English and records nothing as missing.
void useTranslations(std::string lang, TxTable table);
const std::string& txLanguage();
// Texts asked for in this run that the table lacks (diagnostics).
const std::set<std::string, std::less<>>& txMissing();

}  // namespace qf
