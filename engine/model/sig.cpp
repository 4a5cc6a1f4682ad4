/*
 * Reduces a zine to one comparable text: sig gathers the name, sheets, look and each photo's id
 * and name, and canonical strips what must not count.
 */
#include "engine/model/sig.h"

#include "engine/model/manifest.h"

namespace qf::model {

using nlohmann::json;

json canonical(const json& v) {
  if (v.is_object()) {
    json out = json::object();
    for (auto it = v.begin(); it != v.end(); ++it) {
      if (it.value().is_null() || (!it.key().empty() && it.key()[0] == '_')) continue;
      out[it.key()] = canonical(it.value());
    }
    return out;
  }
  if (v.is_array()) {
    json out = json::array();
    // Elements are never left out, not even null ones; only object members are.
    for (const json& e : v) out.push_back(canonical(e));
    return out;
  }
  return v;
}

std::string sig(const Zine& z) {
  json d = json::array();
  for (const Sheet& s : z.sheets) d.push_back(sheetJson(s));
  json b = json::array();
  for (const Photo& p : z.bank) b.push_back({p.id, p.name});
  json out = {{"n", z.name}, {"d", std::move(d)}, {"b", std::move(b)}};
  if (!z.fx.is_null()) out["f"] = z.fx;
  return canonical(out).dump();
}

// A zine without a recorded signature is not dirty.
bool isDirty(const Zine& z) { return z.savedSig.has_value() && *z.savedSig != sig(z); }

}  // namespace qf::model
