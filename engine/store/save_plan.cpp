/*
 * Goes through the manifest's bank once and collects the photo files still to be written.
 */
#include "engine/store/save_plan.h"

namespace qf::store {

using nlohmann::json;

std::vector<PhotoWrite> photosToWrite(const json& manifest, const std::set<std::string>& onDisk) {
  std::vector<PhotoWrite> out;
  std::set<std::string> planned;
  for (const json& p : manifest.value("bank", json::array())) {
    std::string f = p.value("f", "");
    // `insert` reports a file that is already planned, so two entries with the same `f` give one
    // write, with the first entry's id and type.
    if (f.empty() || onDisk.count(f) || !planned.insert(f).second) continue;
    out.push_back({p.value("id", ""), f, p.value("type", "image/jpeg")});
  }
  return out;
}

}  // namespace qf::store
