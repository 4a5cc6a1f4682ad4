/*
 * Brings stored lists of {id, on} entries into full form and edits or reads them. cleanList()
 * settles what a list may hold, given the ids from catalogueIds(); toggled(), moved() and
 * switchedOn() then work on such a list by id or by row. Both edits check their arguments before
 * they copy the list, and throw on a bad one.
 */
#include "engine/editor/lists.h"

#include <algorithm>

#include "engine/error.h"
#include "engine/i18n/tx.h"
#include "engine/model/folds.h"
#include "engine/model/fonts.h"

namespace qf::editor {
namespace {

using nlohmann::json;

// A missing or null switch counts as on, and so does a value of another type such as a string;
// only false and 0 are off.
bool isOn(const json& entry) {
  auto it = entry.find("on");
  if (it == entry.end() || it->is_null()) return true;
  if (it->is_boolean()) return it->get<bool>();
  if (it->is_number()) return it->get<double>() != 0;
  return true;
}

long indexOf(const json& list, std::string_view id) {
  for (size_t i = 0; i < list.size(); ++i) {
    const json& e = list[i];
    if (!e.is_object()) continue;
    auto it = e.find("id");
    if (it != e.end() && it->is_string() && it->get_ref<const std::string&>() == id) return static_cast<long>(i);
  }
  return -1;
}

}  // namespace

std::vector<std::string> catalogueIds(std::string_view list) {
  std::vector<std::string> ids;
  if (list == "z") {
    for (const auto& f : model::folds()) ids.push_back(f.id);
  } else if (list == "f") {
    for (const auto& f : model::fonts()) ids.push_back(f.family);
  } else {
    throw Error(tx("Unknown list: {0}", {list}));
  }
  return ids;
}

json cleanList(const json& list, const std::vector<std::string>& catalogue) {
  json out = json::array();
  auto known = [&](const std::string& id) { return std::find(catalogue.begin(), catalogue.end(), id) != catalogue.end(); };
  if (list.is_array()) {
    for (const json& e : list) {
      if (!e.is_object()) continue;
      auto id = e.find("id");
      if (id == e.end() || !id->is_string() || !known(id->get<std::string>())) continue;
      // A list written twice over keeps its first entry: one row per id.
      if (indexOf(out, id->get<std::string>()) >= 0) continue;
      // The switch is written as 1 or 0 whatever form it had, so a stored false becomes 0. Other
      // keys of the entry are not carried over.
      out.push_back({{"id", *id}, {"on", isOn(e) ? 1 : 0}});
    }
  }
  for (const std::string& id : catalogue)
    if (indexOf(out, id) < 0) out.push_back({{"id", id}, {"on", 1}});
  return out;
}

json toggled(const json& list, std::string_view id, bool on) {
  long i = list.is_array() ? indexOf(list, id) : -1;
  if (i < 0) throw Error(tx("Not in the list: {0}", {id}));
  json out = list;
  out[static_cast<size_t>(i)]["on"] = on ? 1 : 0;
  return out;
}

json moved(const json& list, long from, long to) {
  long n = list.is_array() ? static_cast<long>(list.size()) : 0;
  if (from < 0 || from >= n || to < 0 || to >= n) throw Error(tx("No such row in the list."));
  json out = json::array();
  for (long i = 0; i < n; ++i)
    if (i != from) out.push_back(list[static_cast<size_t>(i)]);
  // The row is already out of the list here, so `to` is its final place: moving 0 to 2 in a, b, c,
  // d leaves b, c, d and inserts before d, giving b, c, a, d.
  out.insert(out.begin() + to, list[static_cast<size_t>(from)]);
  return out;
}

std::vector<std::string> switchedOn(const json& list) {
  std::vector<std::string> ids;
  if (!list.is_array()) return ids;
  for (const json& e : list)
    if (e.is_object() && e.contains("id") && e.at("id").is_string() && isOn(e)) ids.push_back(e.at("id").get<std::string>());
  return ids;
}

}  // namespace qf::editor
