#include "engine/i18n/tx_table.h"

#include "engine/error.h"

namespace qf {

TxTable txTable(const nlohmann::json& table) {
  if (table.is_null()) return {};
  if (!table.is_object()) throw Error(tx("A language table must be a JSON object."));
  TxTable out;
  for (const auto& [en, translated] : table.items()) {
    if (!translated.is_string()) throw Error(tx("The translation of {0} is not a text.", {en}));
    // Keys are looked up trimmed, so a key written with blanks around it
    // would never be found otherwise.
    out.emplace(std::string(txCore(en)), translated.get<std::string>());
  }
  return out;
}

}  // namespace qf
