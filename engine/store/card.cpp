#include "engine/store/card.h"

#include "engine/model/manifest.h"
#include "engine/model/sig.h"

namespace qf::store {

using nlohmann::json;

namespace {

json field(const json& card, const char* key, json fallback) {
  auto it = card.find(key);
  return it == card.end() || it->is_null() ? fallback : *it;
}

}  // namespace

json cardJson(const model::Zine& zine, long long saved, const std::string& th, const std::string& tc) {
  json card = {{"n", zine.name.empty() ? std::string("Untitled zine") : zine.name},
               {"m", saved},
               {"th", th},
               {"tc", tc},
               {"inf", model::summaryJson(zine)}};
  if (!zine.source.empty()) card["source"] = zine.source;
  return card;
}

std::string cardPicturesKey(const model::Zine& zine) {
  if (zine.sheets.empty()) return "";
  json key = {{"s", model::sheetJson(zine.sheets.front())}, {"f", zine.fx}};
  return model::canonical(key).dump();
}

json libraryEntry(const std::string& zid, const json& card) {
  json name = field(card, "n", "");
  return {{"zid", zid},
          {"deleted", field(card, "deleted", nullptr)},
          {"source", field(card, "source", nullptr)},
          {"n", name},
          {"fn", name},
          {"m", field(card, "m", 0)},
          {"t", field(card, "th", "")},
          {"tc", field(card, "tc", "")},
          {"inf", field(card, "inf", json::object())},
          {"src", "z"}};
}

}  // namespace qf::store
