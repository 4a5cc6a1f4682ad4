#pragma once
// The host's photo library: the index of the user's pictures kept up to
// date on demand, its progress for the page, and the pictures served to the
// `qzp` scheme and the loopback server by a small pool of their own, so a
// grid of hundreds of thumbnails never waits behind the commands.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "native/photos/photo_index.h"

namespace qf::host {

class WorkerPool;

// One answer of the picture scheme: 200 with JPEG bytes and the photo's
// name, or 404 with nothing.
struct PhotoAnswer {
  int status = 404;
  std::string jpeg;
  std::string name;  // percent-encoded, for the x-name header
};

// Letters, digits and - . _ ~ kept, every other byte as %XX.
std::string percentEncodeName(const std::string& name);

class PhotoLibrary {
 public:
  PhotoLibrary();
  ~PhotoLibrary();

  // "authorized" when Pictures or an added folder can be read, else "denied".
  std::string access();
  // Brings the index up to date; one run at a time, a second caller waits
  // for it and then finds nothing to read.
  native::IndexSummary refresh();
  // {running, done, total} of the update under way.
  nlohmann::json progress() const;

  nlohmann::json listJson();    // [Asset] oldest first
  nlohmann::json albumsJson();  // [Album]
  nlohmann::json foldersJson();  // {pictures, folders: [path]}
  void addFolder(const std::string& path);
  void removeFolder(const std::string& path);
  bool setFavourite(const std::string& id, bool on);

  // `path` is the request's path ("/t/<id>"), `query` its query or empty.
  // Answers on a worker of the picture pool; `done` is then called on the
  // main loop. Only files inside the library's folders are ever read.
  void serve(std::string path, std::string query, std::function<void(PhotoAnswer)> done);
  // The same, answered in place (for the workers and the tests).
  PhotoAnswer answer(const std::string& path, const std::string& query);

 private:
  native::PhotoIndex& index();

  std::mutex open_;
  std::unique_ptr<native::PhotoIndex> index_;
  std::unique_ptr<WorkerPool> pool_;
  std::atomic<bool> running_{false};
  std::atomic<std::size_t> done_{0}, total_{0};
};

// The process's one library (its index under $XDG_CACHE_HOME/quirefold).
PhotoLibrary& photoLibrary();

}  // namespace qf::host
