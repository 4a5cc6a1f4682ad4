/*
 * Works out the new name and writes it into the manifest and card passed in; storing them is left
 * to the caller.
 */
#include "engine/library/library_rename.h"

#include "engine/editor/editor_state.h"
#include "engine/error.h"
#include "engine/i18n/tx.h"

namespace qf::library {

using nlohmann::json;

std::string renameTo(const std::string& wanted, std::string_view current) {
  std::string name = editor::trimmed(wanted);
  return name == current ? std::string() : name;
}

void renameStored(json& manifest, json& card, const std::string& name, long long now) {
  // Both are checked before the first write, so this throw leaves neither of them half renamed.
  if (!manifest.is_object() || !card.is_object()) throw Error(tx("the zine's files are damaged"));
  manifest["name"] = name;
  manifest["saved"] = now;
  if (auto docs = manifest.find("docs"); docs != manifest.end() && docs->is_array())
    for (json& sheet : *docs)
      if (sheet.is_object()) sheet["name"] = name;
  card["n"] = name;
  card["m"] = now;
}

}  // namespace qf::library
