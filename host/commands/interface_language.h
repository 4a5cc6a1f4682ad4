#pragma once
// The interface language of the host's own texts (menus, dialogs, errors,
// the about box): the page's language table, read from the page's files
// compiled into the program, so there is one copy of every translation.
#include <string>

namespace qf::host {

// Makes `lang` the language of qf::tx for the rest of the run. A language
// without a table of its own (English, or one the page does not offer)
// leaves every text in English.
void useInterfaceLanguage(const std::string& lang);

}  // namespace qf::host
