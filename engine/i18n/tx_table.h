#pragma once
// A language table in its JSON form, as the page hands it over (the same
// file the page and the host read): one object, English text → translation.
#include <nlohmann/json.hpp>

#include "engine/i18n/tx.h"

namespace qf {

// The table of a JSON object whose values are all texts (null: no table, so
// English); throws qf::Error otherwise, so that a damaged table never half
// replaces the one in use. Use: useTranslations(lang, txTable(json)).
TxTable txTable(const nlohmann::json& table);

}  // namespace qf
