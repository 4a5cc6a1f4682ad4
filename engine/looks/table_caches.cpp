/*
 * Answers a request for a colour table from a cache, or computes it; a stack's table is blended
 * from its looks' tables, which are cached apart.
 */
#include "engine/looks/table_caches.h"

#include "engine/looks/look_stack.h"

namespace qf::looks {

using nlohmann::json;

std::shared_ptr<const ColourTable> TableCaches::look(const json& p) {
  // nlohmann's default object sorts its keys, so the same parameters written in another order
  // share one entry.
  const std::string key = p.dump();
  if (auto t = looks_.find(key)) return t;
  return looks_.put(key, lookTable(readParams(p)));
}

std::shared_ptr<const ColourTable> TableCaches::quick(const json& p) {
  const std::string key = p.dump();
  if (auto t = looks_.find(key)) return t;
  if (auto t = quicks_.find(key)) return t;
  return quicks_.put(key, quickLookTable(readParams(p)));
}

std::shared_ptr<const ColourTable> TableCaches::stack(const model::Look& s, bool quickTables) {
  if (!inForce(s)) return nullptr;
  const std::string key = stackKey(s);
  if (!quickTables)
    if (auto t = stacks_.find(key)) return t;
  // Owns the looks' tables while entries points at them: a later put in this loop may push an
  // earlier one out of its cache.
  std::vector<std::shared_ptr<const ColourTable>> held;
  std::vector<std::pair<const ColourTable*, double>> entries;
  for (const json& e : s["st"]) {
    const double a = strength(e);
    if (a <= 0) continue;
    const json p = e.contains("p") ? e["p"] : json::object();
    held.push_back(quickTables ? quick(p) : look(p));
    entries.emplace_back(held.back().get(), a);
  }
  ColourTable t = stackTable(entries);
  if (quickTables) return std::make_shared<const ColourTable>(std::move(t));
  return stacks_.put(key, std::move(t));
}

}  // namespace qf::looks
