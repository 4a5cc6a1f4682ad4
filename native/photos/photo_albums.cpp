/*
 * Groups photos by folder in a map keyed on the path, so albums come out in path order and photos
 * keep their input order.
 */
#include "native/photos/photo_albums.h"

#include <map>

#include "native/files/folder_walk.h"

namespace qf::native {

std::vector<PhotoAlbum> photoAlbums(const std::vector<IndexedPhoto>& photos, const std::string& pictures) {
  std::map<std::string, PhotoAlbum> byDir;
  for (const IndexedPhoto& p : photos) {
    if (p.dir == pictures) continue;
    PhotoAlbum& a = byDir[p.dir];
    if (a.id.empty()) {
      a.id = p.dir;
      a.name = files::itemName(p.dir);
    }
    // Valid only while `photos` lives unchanged.
    a.items.push_back(&p);
  }
  std::vector<PhotoAlbum> out;
  for (auto& [dir, album] : byDir) out.push_back(std::move(album));
  return out;
}

}  // namespace qf::native
