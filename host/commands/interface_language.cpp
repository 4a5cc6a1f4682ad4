/*
 * Finds the compiled-in table for a language code, unpacks and parses it, and hands it to the
 * translation layer. A refused code, an absent asset and a damaged table all end the same way: an
 * empty table under the code that was asked for.
 */
#include "host/commands/interface_language.h"

#include <cstdio>

#include <nlohmann/json.hpp>

#include "engine/error.h"
#include "engine/i18n/tx.h"
#include "engine/i18n/tx_table.h"
#include "host/assets/assets.h"

namespace qf::host {

void useInterfaceLanguage(const std::string& lang) {
  // Only plain language codes name a file among the page's assets.
  bool plain = !lang.empty() && lang.size() <= 8;
  // One character outside a to z refuses the whole code, so "pt-BR" looks up no asset.
  for (char c : lang) plain = plain && c >= 'a' && c <= 'z';
  const Asset* asset = plain ? findAsset("/i18n/" + lang + ".json") : nullptr;
  if (!asset) {
    useTranslations(lang, {});
    return;
  }
  try {
    useTranslations(lang, txTable(nlohmann::json::parse(inflate(*asset))));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "quirefold: the %s language table is damaged: %s\n", lang.c_str(), e.what());
    useTranslations(lang, {});
  }
}

}  // namespace qf::host
