#pragma once
// What one save of a zine writes: the photo files not yet on disk (a photo
// file is written once and never again), then zine.json and card.json.
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace qf::store {

struct PhotoWrite {
  std::string id;
  std::string f;     // file name in p/
  std::string type;  // the photo's MIME type
};

// The photos of a store manifest whose files are not in `onDisk`, in
// Pictures order, each once.
std::vector<PhotoWrite> photosToWrite(const nlohmann::json& manifest, const std::set<std::string>& onDisk);

}  // namespace qf::store
