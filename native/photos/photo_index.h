#pragma once
// The index of the user's photos: every still picture below the library's
// folders with its date, place and size, cached in SQLite so that only new
// or changed files are read again. Safe to use from several threads; one
// update runs at a time.
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/pictures/exif.h"

struct sqlite3;

namespace qf::native {

struct IndexedPhoto {
  std::int64_t id = 0;
  std::string path;  // resolved
  std::string dir;   // the folder it lies in, resolved: its album
  double t = 0;      // ms since 1970: date taken, else the file's time
  std::optional<double> lat, lon;
  int w = 0, h = 0;
  bool fav = false;
};

struct IndexSummary {
  std::size_t photos = 0, located = 0, albums = 0;
  std::size_t read = 0;     // files read this time (new or changed)
  std::size_t skipped = 0;  // files that could not be read as photos
};

// Called now and then with the files looked at so far and the files found.
using IndexProgress = std::function<void(std::size_t done, std::size_t total)>;

// $XDG_CACHE_HOME/quirefold/photos.sqlite.
std::string photoIndexPath();

// The ending test for what the library takes: JPEG, PNG, WebP, HEIF and TIFF.
bool isLibraryPhotoName(const std::string& name);

class PhotoIndex {
 public:
  // Opens or creates the cache, and its folder. Throws qf::Error with
  // SQLite's reason when it cannot. A cache of another layout is started afresh.
  explicit PhotoIndex(const std::string& dbPath);
  ~PhotoIndex();
  PhotoIndex(const PhotoIndex&) = delete;
  PhotoIndex& operator=(const PhotoIndex&) = delete;

  // The folders the user added besides Pictures, as given.
  std::vector<std::string> folders();
  void addFolder(const std::string& path);
  void removeFolder(const std::string& path);

  // Brings the index up to date with the files below `roots` (resolved
  // folders); files no longer found there drop out.
  IndexSummary update(const std::vector<std::string>& roots, const pictures::LocalTime& local,
                      const IndexProgress& progress = {});

  // Oldest first.
  std::vector<IndexedPhoto> photos();
  std::optional<IndexedPhoto> photo(std::int64_t id);
  // False when there is no such photo.
  bool setFavourite(std::int64_t id, bool on);

 private:
  std::mutex mutex_;        // the connection
  std::mutex updateMutex_;  // one update at a time
  sqlite3* db_ = nullptr;
};

// The library's folders as they stand: Pictures, then the added folders,
// resolved, those that exist and can be read, each once.
std::vector<std::string> libraryRoots(PhotoIndex& index);

}  // namespace qf::native
