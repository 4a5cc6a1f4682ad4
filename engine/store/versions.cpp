/*
 * Decides which files are versions, when one is due, repeats another or has to go, and builds the
 * JSON of a new one. The functions share no state: names, manifests and times come in as arguments
 * and the answers go back as values. versionRecord applies the rules for refusing a version, then
 * hands the zine's manifest to versionOfManifest, which wraps it with its time, reason and counts.
 */
#include "engine/store/versions.h"

#include <algorithm>
#include <functional>

#include "engine/model/folds.h"
#include "engine/store/store_manifest.h"

namespace qf::store {

using nlohmann::json;

std::optional<long long> versionFileTime(std::string_view name) {
  constexpr std::string_view ext = ".json";
  // The <= also turns down a bare ".json", so at least one character is left to read as digits.
  if (name.size() <= ext.size() || name.substr(name.size() - ext.size()) != ext) return std::nullopt;
  std::string_view digits = name.substr(0, name.size() - ext.size());
  // Sixteen digits reach past any ms time; more would overflow.
  if (digits.size() > 16) return std::nullopt;
  long long t = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    t = t * 10 + (c - '0');
  }
  return t;
}

bool isVersionReason(std::string_view why) {
  return why == "open" || why == "auto" || why == "fill" || why == "fx" || why == "restore";
}

namespace {

// The four parts that two manifests are compared on. A missing key becomes null, so no "fx" equals
// an "fx" of null. A manifest that is no object gives null instead of an array.
json contentsOf(const json& man) {
  if (!man.is_object()) return nullptr;
  json files = json::array();
  if (auto bank = man.find("bank"); bank != man.end() && bank->is_array())
    for (const json& p : *bank) files.push_back(p.is_object() && p.contains("f") ? p["f"] : json());
  auto pick = [&](const char* key) { return man.contains(key) ? man[key] : json(); };
  return json::array({pick("name"), pick("docs"), pick("fx"), files});
}

}  // namespace

bool sameVersionContents(const json& a, const json& b) {
  json ca = contentsOf(a);
  // Without the null test two broken manifests would count as the same version.
  return !ca.is_null() && ca == contentsOf(b);
}

std::vector<long long> versionsToPrune(std::vector<long long> times, long long now) {
  std::sort(times.begin(), times.end(), std::greater<>());
  // unique drops only equal neighbours, so it needs the sort first; a repeated time must not use
  // up two of the twenty places.
  times.erase(std::unique(times.begin(), times.end()), times.end());
  std::vector<long long> out;
  for (size_t i = 1; i < times.size(); ++i)
    if (i >= kMaxVersions || now - times[i] > kVersionMaxAgeMs) out.push_back(times[i]);
  return out;
}

std::vector<size_t> versionSheetSides(const json& man) {
  std::vector<size_t> out;
  if (!man.is_object() || !man.contains("docs") || !man["docs"].is_array()) return out;
  for (const json& sheet : man["docs"]) {
    // A sheet adds its entry whatever its state, so positions match those in "docs". A missing vi
    // means variant 0.
    size_t sides = 1;
    if (sheet.is_object() && sheet.contains("f") && sheet["f"].is_string()) {
      const model::Fold* fold = model::findFold(sheet["f"].get<std::string>());
      long vi = sheet.contains("vi") && sheet["vi"].is_number_integer() ? sheet["vi"].get<long>() : 0;
      if (fold && vi >= 0 && static_cast<size_t>(vi) < fold->v.size()) sides = fold->v[static_cast<size_t>(vi)].s.size();
    }
    out.push_back(sides);
  }
  return out;
}

// A latest time ahead of now gives a negative age, so nothing is due.
bool autoVersionDue(long long latest, long long now) { return now - latest >= kAutoVersionEveryMs; }

json versionOfManifest(json man, const std::string& zid, std::string_view why, long long now) {
  if (!man.is_object()) man = json::object();
  man["id"] = zid;
  auto count = [&](const char* key) { return man.contains(key) && man[key].is_array() ? man[key].size() : 0; };
  // The entries are evaluated in order, so "man" has to stay last: the name and the counts read
  // man before it is moved away.
  return {{"t", now},
          {"why", std::string(why)},
          {"n", man.contains("name") && man["name"].is_string() ? man["name"] : json("")},
          {"ns", count("docs")},
          {"np", count("bank")},
          {"pics", json::array()},
          {"man", std::move(man)}};
}

json versionRecord(const model::Zine& zine, std::string_view why, long long now,
                   std::optional<long long> lastFilters) {
  // This test comes first, so without an id even a restore is refused.
  if (zine.storeId.empty()) return nullptr;
  if (why != "restore" && zine.bank.empty()) return nullptr;
  // A gap of exactly five minutes is long enough; only a shorter one is refused.
  if (why == "fx" && lastFilters && now - *lastFilters < kFiltersVersionGapMs) return nullptr;
  return versionOfManifest(storeManifest(zine, now), zine.storeId, why, now);
}

}  // namespace qf::store
