/*
 * Puts one shared object between the page and the photo index: it opens the index on first use,
 * keeps it current, turns its records into JSON and serves pictures as JPEG. Listings run on the
 * caller's thread, and a refresh publishes its state in three members that can be read meanwhile.
 * Pictures take another path: a request goes to the object's own pool, is resolved and turned into
 * a JPEG there, and its answer is handed back on the default main context.
 */
#include "host/commands/photo_library.h"

#include <glib.h>

#include <cstdio>

#include "engine/error.h"
#include "host/bridge/worker_pool.h"
#include "native/files/percent_decode.h"
#include "native/local_time.h"
#include "native/photos/photo_albums.h"
#include "native/photos/photo_folders.h"
#include "native/photos/photo_image.h"

namespace qf::host {
namespace {

// Six at a time: enough to keep a grid filling, few enough to leave cores
// for the page while it decodes what arrives.
constexpr unsigned kPictureThreads = 6;

nlohmann::json assetJson(const native::IndexedPhoto& p) {
  // The id travels as text, because a JavaScript number keeps whole numbers exact only up to 2^53.
  // A missing coordinate is null, so it cannot be mistaken for 0.
  return {{"id", std::to_string(p.id)},
          {"t", p.t},
          {"lat", p.lat ? nlohmann::json(*p.lat) : nlohmann::json(nullptr)},
          {"lon", p.lon ? nlohmann::json(*p.lon) : nlohmann::json(nullptr)},
          {"w", p.w},
          {"h", p.h},
          {"fav", p.fav}};
}

std::optional<std::int64_t> photoId(const std::string& text) {
  // With 18 digits at most, even 999999999999999999 fits 64 bits, so stoll below cannot overflow.
  // Empty text, a sign or a space gives nullopt.
  if (text.empty() || text.size() > 18) return std::nullopt;
  for (char c : text)
    if (c < '0' || c > '9') return std::nullopt;
  return std::stoll(text);
}

struct Delivery {
  std::function<void(PhotoAnswer)> done;
  PhotoAnswer answer;
};

}  // namespace

std::string percentEncodeName(const std::string& name) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  // Unsigned, so that a byte above 127 gives table positions from 0 to 15 below: "é" in UTF-8 is
  // C3 A9 and becomes "%C3%A9".
  for (unsigned char c : name) {
    if (g_ascii_isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

PhotoLibrary::PhotoLibrary() : pool_(std::make_unique<WorkerPool>(kPictureThreads)) {}
PhotoLibrary::~PhotoLibrary() = default;

native::PhotoIndex& PhotoLibrary::index() {
  // The lock covers the opening, not the later use of the index. If opening throws, index_ stays
  // empty and the next call tries again.
  std::lock_guard lock(open_);
  if (!index_) index_ = std::make_unique<native::PhotoIndex>(native::photoIndexPath());
  return *index_;
}

std::string PhotoLibrary::access() { return native::libraryRoots(index()).empty() ? "denied" : "authorized"; }

native::IndexSummary PhotoLibrary::refresh() {
  native::PhotoIndex& idx = index();
  running_ = true;
  done_ = 0;
  total_ = 0;
  try {
    auto summary = idx.update(native::libraryRoots(idx), native::localTimeMs, [this](std::size_t d, std::size_t t) {
      done_ = d;
      total_ = t;
    });
    running_ = false;
    return summary;
  } catch (...) {
    // Cleared on failure too, or progress would go on reporting a refresh that has ended.
    running_ = false;
    throw;
  }
}

nlohmann::json PhotoLibrary::progress() const {
  return {{"running", running_.load()}, {"done", done_.load()}, {"total", total_.load()}};
}

nlohmann::json PhotoLibrary::listJson() {
  nlohmann::json out = nlohmann::json::array();
  for (const auto& p : index().photos()) out.push_back(assetJson(p));
  return out;
}

nlohmann::json PhotoLibrary::albumsJson() {
  // Album items are pointers to photos, so this list has to stay alive until the JSON is built.
  const auto photos = index().photos();
  nlohmann::json out = nlohmann::json::array();
  for (const auto& album : native::photoAlbums(photos, native::realPath(native::picturesDir()).value_or(""))) {
    nlohmann::json items = nlohmann::json::array();
    for (const auto* p : album.items) items.push_back(assetJson(*p));
    out.push_back({{"id", album.id}, {"name", album.name.empty() ? "Album" : album.name}, {"kind", "album"},
                   {"items", std::move(items)}});
  }
  return out;
}

nlohmann::json PhotoLibrary::foldersJson() {
  return {{"pictures", native::picturesDir()}, {"folders", index().folders()}};
}

void PhotoLibrary::addFolder(const std::string& path) { index().addFolder(path); }
void PhotoLibrary::removeFolder(const std::string& path) { index().removeFolder(path); }

bool PhotoLibrary::setFavourite(const std::string& id, bool on) {
  const auto n = photoId(id);
  return n && index().setFavourite(*n, on);
}

PhotoAnswer PhotoLibrary::answer(const std::string& path, const std::string& query) {
  PhotoAnswer none;
  // For "/t/123" start is 1 and slash is 2, so the kind is the single letter between them; a
  // longer first part, as in "/th/123", is refused.
  size_t start = path.find_first_not_of('/');
  if (start == std::string::npos) return none;
  const size_t slash = path.find('/', start);
  if (slash == std::string::npos || slash - start != 1) return none;
  const char kind = path[start];
  if (kind != 't' && kind != 'f') return none;
  const auto id = photoId(files::percentDecode(path.substr(slash + 1)));
  if (!id) return none;
  std::string s;
  size_t from = 0;
  // Walks the parts between ampersands and takes the first that begins with "s=": in "a=1&s=200"
  // it passes "a=1", moves to position 4 and yields "200". Without such a part s stays empty.
  while (from <= query.size()) {
    const size_t amp = query.find('&', from);
    const std::string part = query.substr(from, amp == std::string::npos ? std::string::npos : amp - from);
    if (part.rfind("s=", 0) == 0) {
      s = part.substr(2);
      break;
    }
    if (amp == std::string::npos) break;
    from = amp + 1;
  }
  // A failure in the index or the picture code gives the same answer as an unknown photo, so it
  // does not escape into the pool's thread.
  try {
    native::PhotoIndex& idx = index();
    const auto photo = idx.photo(*id);
    // The file may have become a link since it was indexed: it is served only
    // when it still resolves inside the library's folders.
    if (!photo || !native::resolvesInside(photo->path, native::libraryRoots(idx))) return none;
    const bool thumb = kind == 't';
    auto jpeg = native::photoJpeg(photo->path, thumb ? native::thumbSize(s) : native::kFullSide, thumb);
    if (!jpeg) return none;
    return {200, std::string(jpeg->begin(), jpeg->end()), percentEncodeName(native::servedName(photo->path))};
  } catch (const std::exception&) {
    return none;
  }
}

void PhotoLibrary::serve(std::string path, std::string query, std::function<void(PhotoAnswer)> done) {
  pool_->post([this, path = std::move(path), query = std::move(query), done = std::move(done)]() mutable {
    auto* d = new Delivery{std::move(done), answer(path, query)};
    GSource* source = g_idle_source_new();
    // Idle sources start at a lower priority, where the picture would wait as long as
    // default-priority events keep coming.
    g_source_set_priority(source, G_PRIORITY_DEFAULT);
    // From here on the Delivery belongs to the source: the destroy function frees it when the
    // source goes away, whether or not the callback ran.
    g_source_set_callback(
        source,
        [](gpointer data) -> gboolean {
          auto* d = static_cast<Delivery*>(data);
          d->done(std::move(d->answer));
          return G_SOURCE_REMOVE;
        },
        d, [](gpointer data) { delete static_cast<Delivery*>(data); });
    g_source_attach(source, g_main_context_default());
    g_source_unref(source);
  });
}

PhotoLibrary& photoLibrary() {
  // Built at the first call; threads that arrive together wait for the one construction.
  static PhotoLibrary library;
  return library;
}

}  // namespace qf::host
