#pragma once
// Albums are folders: each folder holding photos is one, except the
// Pictures folder itself, whose loose photos belong to none.
#include <string>
#include <vector>

#include "native/photos/photo_index.h"

namespace qf::native {

struct PhotoAlbum {
  std::string id;    // the folder, resolved
  std::string name;  // its last name
  std::vector<const IndexedPhoto*> items;  // oldest first, into the list given
};

// In the order of the folders' paths. `photos` oldest first, as the index lists them.
std::vector<PhotoAlbum> photoAlbums(const std::vector<IndexedPhoto>& photos, const std::string& pictures);

}  // namespace qf::native
