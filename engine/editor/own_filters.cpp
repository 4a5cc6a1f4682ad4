/*
 * Edits the settings lists of own filters and favourites, and finds free names for new filters.
 * Each edit takes its list from listOf(), changes that copy and answers new settings through
 * withSetting(). Saving collects the names in use for newFilterName(), and deleting ends in
 * favourite() so that no star is left for the removed id.
 */
#include "engine/editor/own_filters.h"

#include <algorithm>
#include <regex>

#include "engine/editor/editor_state.h"
#include "engine/editor/settings.h"
#include "engine/error.h"
#include "engine/i18n/tx.h"

namespace qf::editor {

using nlohmann::json;

namespace {

// A setting that is not a list is read as an empty one, so the next edit writes a proper list in
// its place.
json listOf(const json& settings, const char* key) {
  json v = setting(settings, key);
  return v.is_array() ? v : json::array();
}

bool taken(const std::string& name, const std::vector<std::string>& names) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

std::string filterName(const std::string& name) {
  std::string n = trimmed(name);
  return n.empty() ? tx("Untitled filter") : n;
}

std::string newFilterName(const std::string& wanted, const std::string& from, const std::vector<std::string>& own) {
  std::string name = trimmed(wanted);
  if (name.empty()) name = tx("My filter");
  if (name != trimmed(from) && !taken(name, own)) return name;
  // This word goes into the pattern below with its special characters escaped, so a dot or bracket
  // in a translation matches only itself.
  const std::string mine = tx("mine");
  // The word as stored may be the English one or this language's.
  const std::regex suffix("^(.*) \\((mine|copy|" + std::regex_replace(mine, std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)") +
                          ")( [0-9]+)?\\)$");
  std::smatch m;
  // "Warm (mine 2)" gives the stem "Warm", so names do not grow into "Warm (mine 2) (mine)". A
  // name without such an ending is its own stem.
  std::string stem = std::regex_match(name, m, suffix) ? m[1].str() : name;
  std::vector<std::string> names = own;
  // The source look's name counts as taken too, so the copy cannot end up with the same one.
  names.push_back(trimmed(from));
  std::string candidate = stem + " (" + mine + ")";
  for (int n = 2; taken(candidate, names); ++n) candidate = stem + " (" + mine + " " + std::to_string(n) + ")";
  return candidate;
}

SavedFilter saveOwnFilter(const json& settings, const std::string& wanted, const std::string& from, const json& p,
                          const std::string& id) {
  json fxc = listOf(settings, "fxc");
  std::vector<std::string> own;
  for (const json& e : fxc)
    if (e.is_object()) own.push_back(e.value("n", std::string()));
  std::string name = newFilterName(wanted, from, own);
  fxc.push_back({{"id", id}, {"n", name}, {"p", p.is_object() ? p : json::object()}});
  return {withSetting(settings, "fxc", fxc), id, name};
}

json updateOwnFilter(const json& settings, const std::string& id, const std::string& name, const json& p) {
  json fxc = listOf(settings, "fxc");
  for (json& e : fxc)
    if (e.is_object() && e.value("id", std::string()) == id) {
      // The name is not compared with those of other filters, so two may share one; the id is what
      // tells them apart.
      e["n"] = filterName(name);
      e["p"] = p.is_object() ? p : json::object();
      return withSetting(settings, "fxc", fxc);
    }
  throw Error(tx("No such filter in My filters."));
}

json deleteOwnFilter(const json& settings, const std::string& id) {
  json fxc = json::array();
  for (const json& e : listOf(settings, "fxc"))
    if (!e.is_object() || e.value("id", std::string()) != id) fxc.push_back(e);
  return favourite(withSetting(settings, "fxc", fxc), id, false);
}

json favourite(const json& settings, const std::string& id, bool on) {
  // The id is left out first and then added at the end, so starring twice keeps one entry:
  // starring a in a, b gives b, a.
  json fxf = json::array();
  for (const json& e : listOf(settings, "fxf"))
    if (e != id) fxf.push_back(e);
  if (on) fxf.push_back(id);
  return withSetting(settings, "fxf", fxf);
}

}  // namespace qf::editor
