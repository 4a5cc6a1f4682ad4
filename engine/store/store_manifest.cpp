#include "engine/store/store_manifest.h"

#include "engine/model/manifest.h"
#include "engine/store/photo_file.h"

namespace qf::store {

using nlohmann::json;

json storeManifest(const model::Zine& zine, long long saved) {
  json m = model::manifestJson(zine, saved);
  // A zine brought in from a .zine file may still carry that file's own keys.
  for (const char* key : {"th", "tc", "info"}) m.erase(key);
  for (json& photo : m["bank"]) {
    // The page holds the bytes of every photo it saves, older data: URLs
    // included, and writes them into p/: the manifest names the file instead.
    photo.erase("o");
    photo.erase("data");
    photo["f"] = photoFileName(photo.value("id", ""), photo.value("type", "image/jpeg"));
  }
  return m;
}

}  // namespace qf::store
