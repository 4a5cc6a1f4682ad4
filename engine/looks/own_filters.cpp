/*
 * Edits two lists inside the settings object: the user's filters, and the favourites as bare ids.
 * The functions that change them reach them through list, which puts an empty array where there is
 * none. Adding and updating check the parameters before touching the settings, so a refused set
 * changes nothing. freeFilterName only proposes a name; addOwnFilter appends what it is given
 * without looking for a duplicate name or id.
 */
#include "engine/looks/own_filters.h"

#include <algorithm>
#include <cctype>

#include "engine/error.h"
#include "engine/i18n/tx.h"
#include "engine/looks/look_params.h"
#include "engine/looks/presets.h"

namespace qf::looks {

using nlohmann::json;

namespace {

std::string trimmed(const std::string& s) {
  size_t a = 0, b = s.size();
  while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
  while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
  return s.substr(a, b - a);
}

bool ownNamed(const json& own, const std::string& name) {
  if (!own.is_array()) return false;
  return std::any_of(own.begin(), own.end(),
                     [&](const json& f) { return f.is_object() && f.value("n", std::string()) == name; });
}

// The name without a trailing " (mine)", " (copy)", " (mine 2)" … in English
// or in the language of this run.
std::string withoutMark(const std::string& name) {
  if (name.empty() || name.back() != ')') return name;
  const size_t open = name.rfind('(');
  // The bracket must follow a blank with something before it, so a name that is only "(mine)" is
  // kept whole.
  if (open == std::string::npos || open == 0 || name[open - 1] != ' ') return name;
  // "Warm (mine 2)" gives "mine 2" here, the number is cut off below, and "Warm" is returned.
  std::string inside = name.substr(open + 1, name.size() - open - 2);
  const size_t blank = inside.rfind(' ');
  if (blank != std::string::npos) {
    const std::string number = inside.substr(blank + 1);
    if (!number.empty() && std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; }))
      inside = inside.substr(0, blank);
  }
  const std::string mark = tx("(mine)");
  const std::string mine = mark.size() > 2 ? mark.substr(1, mark.size() - 2) : mark;
  // Any other bracket belongs to the name: "Film (1970)" stays as it is.
  if (inside != "mine" && inside != "copy" && inside != mine) return name;
  return name.substr(0, open - 1);
}

// Replaces a value that is not an array as well as a missing one. The reference points into
// settings.
json& list(json& settings, const char* key) {
  if (!settings.contains(key) || !settings[key].is_array()) settings[key] = json::array();
  return settings[key];
}

}  // namespace

std::string freeFilterName(const std::string& wanted, const std::string& fromName, const json& own) {
  std::string name = trimmed(wanted);
  if (name.empty()) name = tx("My filter");
  if (name != fromName && !ownNamed(own, name)) return name;
  const std::string mark = tx("(mine)");
  // The closing bracket is left off so that a number can go in before it.
  const std::string base = withoutMark(name) + " " + mark.substr(0, mark.size() - 1);
  std::string candidate = base + ")";
  // Saving "Warm" from "Warm" tries "Warm (mine)", then "Warm (mine 2)" and so on. The list is
  // finite, so a free name is reached.
  for (int n = 2; candidate == fromName || ownNamed(own, candidate); ++n) candidate = base + " " + std::to_string(n) + ")";
  return candidate;
}

// The pointer leads into settings, so it must not be kept across a change to the list.
const json* ownFilter(const json& settings, const std::string& id) {
  auto it = settings.find("fxc");
  if (it == settings.end() || !it->is_array()) return nullptr;
  for (const json& f : *it)
    if (f.is_object() && f.value("id", std::string()) == id) return &f;
  return nullptr;
}

void addOwnFilter(json& settings, const std::string& id, const std::string& name, const json& p) {
  checkParams(p);
  list(settings, "fxc").push_back({{"id", id}, {"n", name}, {"p", p}});
}

void updateOwnFilter(json& settings, const std::string& id, const std::string& name, const json& p) {
  checkParams(p);
  // Only the first filter with the id is changed; its place in the list and its id stay.
  for (json& f : list(settings, "fxc"))
    if (f.is_object() && f.value("id", std::string()) == id) {
      f["n"] = name;
      f["p"] = p;
      return;
    }
  throw Error(tx("There is no filter {0} in My filters.", {id}));
}

std::string deleteOwnFilter(json& settings, const std::string& id) {
  json& own = list(settings, "fxc");
  for (auto it = own.begin(); it != own.end(); ++it)
    if (it->is_object() && it->value("id", std::string()) == id) {
      // Copied before the erase, which destroys the entry.
      std::string name = it->value("n", std::string());
      own.erase(it);
      json& fav = list(settings, "fxf");
      // Clears the favourite too, so that no mark is left for a filter that is gone.
      fav.erase(std::remove(fav.begin(), fav.end(), json(id)), fav.end());
      return name;
    }
  throw Error(tx("There is no filter {0} in My filters.", {id}));
}

void markFavourite(json& settings, const std::string& id, bool on) {
  // Tested before anything changes, for removing a mark as well as for setting one.
  if (!preset(id) && !ownFilter(settings, id)) throw Error(tx("Unknown filter: {0}", {id}));
  json& fav = list(settings, "fxf");
  // Removing first keeps an id from standing twice; marking a favourite again moves it to the end.
  fav.erase(std::remove(fav.begin(), fav.end(), json(id)), fav.end());
  if (on) fav.push_back(id);
}

}  // namespace qf::looks
