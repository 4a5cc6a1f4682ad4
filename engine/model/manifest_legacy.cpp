/*
 * Rewrites older manifest shapes as today's before the reader checks them. Each function returns a
 * new value, leaves its input alone and passes on what it does not recognise.
 */
#include "engine/model/manifest_legacy.h"

#include <string>

namespace qf::model::legacy {

using nlohmann::json;

json sheetsOf(const json& manifest) {
  if (!manifest.is_object()) return json::array();
  auto docs = manifest.find("docs");
  if (docs != manifest.end() && docs->is_array()) return *docs;
  // A single-sheet file is recognised by having sheet content at all.
  if (manifest.contains("f") || manifest.contains("sides")) return json::array({manifest});
  return json::array();
}

json inkForm(const json& ink) {
  auto page = [](const json& v) -> json {
    if (v.is_array()) return json{{"l", v}};
    return v;
  };
  if (ink.is_array()) {
    // The position becomes the panel number, so a list of null and one page gives only the key
    // "1".
    json out = json::object();
    for (size_t i = 0; i < ink.size(); ++i)
      if (!ink[i].is_null()) out[std::to_string(i)] = page(ink[i]);
    return out;
  }
  if (!ink.is_object()) return ink;
  json out = json::object();
  for (auto it = ink.begin(); it != ink.end(); ++it)
    if (!it.value().is_null()) out[it.key()] = page(it.value());
  return out;
}

json strokeForm(const json& stroke) {
  if (!stroke.is_object()) return stroke;
  json s = stroke;
  // When both names are present, today's wins. The old one is erased either way, so it does not
  // end up among the stroke's unknown keys.
  auto move = [&](const char* from, const char* to) {
    auto it = s.find(from);
    if (it == s.end()) return;
    if (!s.contains(to)) s[to] = *it;
    s.erase(from);
  };
  move("points", "p");
  move("width", "w");
  move("color", "c");
  if (auto m = s.find("marker"); m != s.end()) {
    bool marker = m->is_boolean() ? m->get<bool>() : (m->is_number() && m->get<double>() != 0);
    if (!s.contains("k")) s["k"] = marker ? "marker" : "pen";
    s.erase("marker");
  }
  return s;
}

}  // namespace qf::model::legacy
