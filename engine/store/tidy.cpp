#include "engine/store/tidy.h"

#include <set>

namespace qf::store {

using nlohmann::json;

std::vector<std::string> filesToTidy(const std::vector<std::string>& files, const std::vector<json>& manifests) {
  std::set<std::string> named;
  for (const json& m : manifests) {
    if (!m.is_object()) continue;
    auto bank = m.find("bank");
    if (bank == m.end() || !bank->is_array()) continue;
    for (const json& p : *bank)
      if (p.is_object() && p.contains("f") && p["f"].is_string()) named.insert(p["f"].get<std::string>());
  }
  std::vector<std::string> out;
  for (const std::string& f : files)
    if (!named.count(f)) out.push_back(f);
  return out;
}

}  // namespace qf::store
