/*
 * Collects the file names that the manifests mention, then picks out the older files that are not
 * among them.
 */
#include "engine/store/tidy.h"

#include <set>

namespace qf::store {

using nlohmann::json;

std::vector<std::string> filesToTidy(const std::vector<PhotoFileOnDisk>& files, const std::vector<json>& manifests,
                                     long long saved) {
  std::set<std::string> named;
  for (const json& m : manifests) {
    // A manifest or bank of the wrong shape is passed over, so the others still count.
    if (!m.is_object()) continue;
    auto bank = m.find("bank");
    if (bank == m.end() || !bank->is_array()) continue;
    for (const json& p : *bank)
      if (p.is_object() && p.contains("f") && p["f"].is_string()) named.insert(p["f"].get<std::string>());
  }
  std::vector<std::string> out;
  // One mention in any manifest keeps a file, and so does an `mtime` equal to `saved`.
  for (const PhotoFileOnDisk& f : files)
    if (!named.count(f.name) && f.mtime < saved) out.push_back(f.name);
  return out;
}

}  // namespace qf::store
