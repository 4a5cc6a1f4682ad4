/*
 * Keeps a SQLite table of the photos below the library's folders in line with the disk. An update
 * loads the known sizes and times, walks the folders, reads metadata only for files that differ,
 * writes the results in batches and then drops rows whose files were not met. mutex_ guards the
 * connection for short stretches, so lists can be fetched while files are being read; updateMutex_
 * is taken before it and held for the whole update. Favourites and added folders have their own
 * tables, which outlive a rebuild of the photo table.
 */
#include "native/photos/photo_index.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cerrno>
#include <filesystem>
#include <unordered_map>
#include <unordered_set>

#include <glib.h>
#include <sqlite3.h>

#include "engine/error.h"
#include "engine/pictures/file_kind.h"
#include "native/files/folder_walk.h"
#include "native/photos/photo_albums.h"
#include "native/photos/photo_folders.h"
#include "native/photos/photo_meta.h"

namespace qf::native {
namespace {

// Stored as user_version. A new database reads 0 there, so it takes the same path as an outdated
// one. Raise this when the photos or skipped table changes, or existing caches keep their old
// columns.
constexpr int kLayout = 1;
// Files per transaction. The connection is free between batches, and finished batches stay if a
// later one fails.
constexpr std::size_t kBatch = 200;

// Owns one prepared statement and must go before its connection is closed. Parameters count from
// 1, result columns from 0.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) {
    // The destructor does not run when this throws, but SQLite leaves s_ null on failure, so
    // nothing leaks.
    if (sqlite3_prepare_v2(db, sql, -1, &s_, nullptr) != SQLITE_OK) throw Error(sqlite3_errmsg(db));
  }
  ~Statement() { sqlite3_finalize(s_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  Statement& bind(int i, std::int64_t v) {
    sqlite3_bind_int64(s_, i, v);
    return *this;
  }
  Statement& bind(int i, double v) {
    sqlite3_bind_double(s_, i, v);
    return *this;
  }
  Statement& bind(int i, const std::string& v) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so the string may be gone before the statement
    // runs.
    sqlite3_bind_text(s_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Statement& bind(int i, const std::optional<double>& v) {
    if (v) sqlite3_bind_double(s_, i, *v);
    else sqlite3_bind_null(s_, i);
    return *this;
  }
  bool step() {
    const int rc = sqlite3_step(s_);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) throw Error(sqlite3_errmsg(sqlite3_db_handle(s_)));
    return false;
  }
  void run() {
    step();
    // Reset makes the statement ready for the next file in a loop; SQLite keeps bound values
    // across a reset, so they are cleared separately.
    sqlite3_reset(s_);
    sqlite3_clear_bindings(s_);
  }
  std::int64_t integer(int c) const { return sqlite3_column_int64(s_, c); }
  double number(int c) const { return sqlite3_column_double(s_, c); }
  std::optional<double> maybe(int c) const {
    // A NULL read as a double comes back as 0, which is a real latitude, so the type is asked
    // first.
    if (sqlite3_column_type(s_, c) == SQLITE_NULL) return std::nullopt;
    return sqlite3_column_double(s_, c);
  }
  std::string text(int c) const {
    // The text is fetched before its length, because the fetch may convert the value and change
    // its byte count.
    const auto* p = sqlite3_column_text(s_, c);
    return p ? std::string(reinterpret_cast<const char*>(p), static_cast<size_t>(sqlite3_column_bytes(s_, c)))
             : std::string();
  }

 private:
  sqlite3_stmt* s_ = nullptr;
};

void exec(sqlite3* db, const char* sql) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
    std::string reason = message ? message : "SQLite error";
    sqlite3_free(message);
    throw Error(reason);
  }
}

std::int64_t mtimeNs(const struct stat& st) {
  // Nanoseconds tell apart two writes within one second: 2 s and 5 ns give 2000000005.
  return static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

std::string parentOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  // Paths come from realPath, so there is a slash; for "/a.jpg" it is at 0 and the folder is "/",
  // not an empty string.
  return slash == 0 ? "/" : path.substr(0, slash);
}

struct Candidate {
  std::string path, dir;
  std::int64_t size = 0, mtime = 0;
};

struct Known {
  std::int64_t id = 0, size = 0, mtime = 0;
};

// Reads the columns by number, so the order must match kPhotoColumns.
IndexedPhoto photoFrom(const Statement& s) {
  IndexedPhoto p;
  p.id = s.integer(0);
  p.path = s.text(1);
  p.dir = s.text(2);
  p.t = s.number(3);
  p.lat = s.maybe(4);
  p.lon = s.maybe(5);
  p.w = static_cast<int>(s.integer(6));
  p.h = static_cast<int>(s.integer(7));
  p.fav = s.integer(8) != 0;
  if (!p.lat || !p.lon) p.lat = p.lon = std::nullopt;
  return p;
}

constexpr const char* kPhotoColumns = "SELECT id, path, dir, t, lat, lon, w, h, fav FROM photos";

}  // namespace

std::string photoIndexPath() {
  // Read afresh rather than through GLib, which keeps the first answer for
  // the life of the process.
  const char* env = std::getenv("XDG_CACHE_HOME");
  // Only an absolute path is taken from the environment. GLib owns the string it returns, so just
  // the built path is freed.
  const char* cache = env && env[0] == '/' ? env : g_get_user_cache_dir();
  char* path = g_build_filename(cache, "quirefold", "photos.sqlite", nullptr);
  std::string out = path;
  g_free(path);
  return out;
}

bool isLibraryPhotoName(const std::string& name) {
  // Only the name is tested; a file with the right ending and other contents is found out when its
  // metadata is read.
  for (const char* ending : {".jpg", ".jpeg", ".png", ".webp", ".heic", ".heif", ".tif", ".tiff"})
    if (pictures::endsWithNoCase(name, ending)) return true;
  return false;
}

PhotoIndex::PhotoIndex(const std::string& dbPath) {
  std::error_code ec;
  // A failure here is not reported by itself: opening the database then fails and gives the
  // reason.
  std::filesystem::create_directories(std::filesystem::path(dbPath).parent_path(), ec);
  if (sqlite3_open_v2(dbPath.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                      nullptr) != SQLITE_OK) {
    // SQLite usually hands out a connection even when opening fails. It holds the message and
    // still has to be closed.
    std::string reason = db_ ? sqlite3_errmsg(db_) : "cannot open the photo index";
    sqlite3_close(db_);
    db_ = nullptr;
    throw Error(reason + ": " + dbPath);
  }
  // Waits up to five seconds for a lock held by another connection before reporting the database
  // as busy.
  sqlite3_busy_timeout(db_, 5000);
  try {
    exec(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;");
    Statement version(db_, "PRAGMA user_version");
    version.step();
    if (version.integer(0) != kLayout) {
      // The index is a cache: another layout is simply built again. The
      // added folders and favourites are the user's, so they are kept.
      exec(db_,
           "CREATE TABLE IF NOT EXISTS folders(path TEXT PRIMARY KEY);"
           "CREATE TABLE IF NOT EXISTS favourites(path TEXT PRIMARY KEY);"
           "DROP TABLE IF EXISTS photos; DROP TABLE IF EXISTS skipped;"
           "CREATE TABLE photos(id INTEGER PRIMARY KEY, path TEXT UNIQUE NOT NULL, dir TEXT NOT NULL,"
           " size INTEGER NOT NULL, mtime INTEGER NOT NULL, t REAL NOT NULL, lat REAL, lon REAL,"
           " w INTEGER NOT NULL, h INTEGER NOT NULL, fav INTEGER NOT NULL DEFAULT 0);"
           "CREATE INDEX photos_t ON photos(t);"
           "CREATE TABLE skipped(path TEXT PRIMARY KEY, size INTEGER NOT NULL, mtime INTEGER NOT NULL);");
      // Written last: if building the tables breaks off, the old number stays and the next start
      // builds them again.
      exec(db_, ("PRAGMA user_version=" + std::to_string(kLayout)).c_str());
    }
  } catch (...) {
    // The destructor does not run for a constructor that throws. The version statement is already
    // finalized here, which sqlite3_close needs.
    sqlite3_close(db_);
    throw;
  }
}

PhotoIndex::~PhotoIndex() { sqlite3_close(db_); }

std::vector<std::string> PhotoIndex::folders() {
  std::lock_guard lock(mutex_);
  Statement s(db_, "SELECT path FROM folders ORDER BY rowid");
  std::vector<std::string> out;
  while (s.step()) out.push_back(s.text(0));
  return out;
}

void PhotoIndex::addFolder(const std::string& path) {
  std::lock_guard lock(mutex_);
  // A folder added twice keeps its first place. Paths are compared as text, so two spellings make
  // two rows, which libraryRoots later merges.
  Statement(db_, "INSERT OR IGNORE INTO folders(path) VALUES(?)").bind(1, path).run();
}

void PhotoIndex::removeFolder(const std::string& path) {
  std::lock_guard lock(mutex_);
  Statement(db_, "DELETE FROM folders WHERE path = ?").bind(1, path).run();
}

IndexSummary PhotoIndex::update(const std::vector<std::string>& roots, const pictures::LocalTime& local,
                                const IndexProgress& progress) {
  std::lock_guard updating(updateMutex_);
  IndexSummary summary;

  std::unordered_map<std::string, Known> known, knownSkipped;
  {
    std::lock_guard lock(mutex_);
    Statement s(db_, "SELECT path, id, size, mtime FROM photos");
    while (s.step()) known[s.text(0)] = {s.integer(1), s.integer(2), s.integer(3)};
    Statement k(db_, "SELECT path, size, mtime FROM skipped");
    while (k.step()) knownSkipped[k.text(0)] = {0, k.integer(1), k.integer(2)};
  }

  // Files reached twice (through a link, or a loop of links) count once,
  // under the path they resolve to; a link that leads out of the folders is passed over.
  std::vector<Candidate> found;
  // Serves twice: it stops a file from being taken a second time, and at the end it tells which
  // known rows still have a file.
  std::unordered_set<std::string> seen;
  for (const std::string& root : roots) {
    files::walkFiles(root, root, [&](const files::FoundFile& file) {
      if (!isLibraryPhotoName(file.path)) return true;
      const auto real = realPath(file.path);
      // The insert comes last, so a file outside the roots never enters `seen` and a row it may
      // have had is dropped below.
      if (!real || !insideFolders(*real, roots) || !seen.insert(*real).second) return true;
      found.push_back({*real, parentOf(*real), static_cast<std::int64_t>(file.st.st_size), mtimeNs(file.st)});
      if (progress && found.size() % 500 == 0) progress(0, found.size());
      return true;
    });
  }

  std::vector<std::pair<Candidate, std::optional<PhotoMeta>>> batch;
  // Writes the batch in one transaction. An entry without metadata is a file that could not be
  // read as a photo.
  auto flush = [&] {
    if (batch.empty()) return;
    std::lock_guard lock(mutex_);
    exec(db_, "BEGIN");
    try {
      // Updating on conflict keeps the row's id and fav, where a replace would give a new id. A
      // new row takes fav from the favourites table, so a photo that returns is a favourite again.
      Statement put(db_,
                    "INSERT INTO photos(path, dir, size, mtime, t, lat, lon, w, h, fav)"
                    " VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, EXISTS(SELECT 1 FROM favourites WHERE path = ?1))"
                    " ON CONFLICT(path) DO UPDATE SET dir = ?2, size = ?3, mtime = ?4, t = ?5, lat = ?6,"
                    " lon = ?7, w = ?8, h = ?9");
      Statement skip(db_, "INSERT OR REPLACE INTO skipped(path, size, mtime) VALUES(?, ?, ?)");
      Statement unlist(db_, "DELETE FROM photos WHERE path = ?");
      for (const auto& [c, meta] : batch) {
        if (!meta) {
          skip.bind(1, c.path).bind(2, c.size).bind(3, c.mtime).run();
          // A file that was readable before may have a photo row, which would otherwise stay
          // listed.
          unlist.bind(1, c.path).run();
          continue;
        }
        // Without a date taken, the file's time stands in, cut from nanoseconds to milliseconds:
        // 1500000000 becomes 1500.
        const double t = meta->t > 0 ? meta->t : static_cast<double>(c.mtime / 1000000);
        put.bind(1, c.path).bind(2, c.dir).bind(3, c.size).bind(4, c.mtime).bind(5, t).bind(6, meta->lat);
        put.bind(7, meta->lon).bind(8, static_cast<std::int64_t>(meta->w)).bind(9, static_cast<std::int64_t>(meta->h));
        put.run();
      }
      exec(db_, "COMMIT");
    } catch (...) {
      exec(db_, "ROLLBACK");
      throw;
    }
    batch.clear();
  };

  for (std::size_t i = 0; i < found.size(); ++i) {
    const Candidate& c = found[i];
    // Size and time must both match; the contents are not compared.
    if (auto it = known.find(c.path); it != known.end() && it->second.size == c.size && it->second.mtime == c.mtime)
      continue;
    // Remembering unreadable files keeps them from being tried again at each update until they
    // change.
    if (auto it = knownSkipped.find(c.path);
        it != knownSkipped.end() && it->second.size == c.size && it->second.mtime == c.mtime)
      continue;
    std::optional<PhotoMeta> meta;
    if (c.size > 0) meta = readPhotoMeta(c.path, local);
    if (meta) ++summary.read;
    batch.emplace_back(c, std::move(meta));
    if (batch.size() >= kBatch) flush();
    if (progress && i % 50 == 0) progress(i, found.size());
  }
  // Writes the remainder: 450 changed files make two batches of 200 in the loop and one of 50
  // here.
  flush();

  {
    std::lock_guard lock(mutex_);
    exec(db_, "BEGIN");
    try {
      Statement drop(db_, "DELETE FROM photos WHERE path = ?");
      for (const auto& [path, k] : known)
        if (!seen.count(path)) drop.bind(1, path).run();
      Statement dropSkipped(db_, "DELETE FROM skipped WHERE path = ?");
      for (const auto& [path, k] : knownSkipped)
        if (!seen.count(path)) dropSkipped.bind(1, path).run();
      exec(db_, "COMMIT");
    } catch (...) {
      exec(db_, "ROLLBACK");
      throw;
    }
    // COUNT(lat) passes over NULLs, so it gives the photos that have a position.
    Statement count(db_, "SELECT COUNT(*), COUNT(lat) FROM photos");
    count.step();
    summary.photos = static_cast<std::size_t>(count.integer(0));
    summary.located = static_cast<std::size_t>(count.integer(1));
    Statement skipped(db_, "SELECT COUNT(*) FROM skipped");
    skipped.step();
    summary.skipped = static_cast<std::size_t>(skipped.integer(0));
  }
  // photos() locks mutex_ itself, and a std::mutex cannot be locked twice by one thread, so this
  // stands outside the block above.
  summary.albums = photoAlbums(photos(), realPath(picturesDir()).value_or("")).size();
  if (progress) progress(found.size(), found.size());
  return summary;
}

std::vector<IndexedPhoto> PhotoIndex::photos() {
  std::lock_guard lock(mutex_);
  // The id settles the order of photos with the same time.
  Statement s(db_, (std::string(kPhotoColumns) + " ORDER BY t, id").c_str());
  std::vector<IndexedPhoto> out;
  while (s.step()) out.push_back(photoFrom(s));
  return out;
}

std::optional<IndexedPhoto> PhotoIndex::photo(std::int64_t id) {
  std::lock_guard lock(mutex_);
  Statement s(db_, (std::string(kPhotoColumns) + " WHERE id = ?").c_str());
  s.bind(1, id);
  if (!s.step()) return std::nullopt;
  return photoFrom(s);
}

// The choice is stored twice: in the photo's row for listing, and by path in favourites, so that
// it outlasts the row.
bool PhotoIndex::setFavourite(std::int64_t id, bool on) {
  std::lock_guard lock(mutex_);
  Statement find(db_, "SELECT path FROM photos WHERE id = ?");
  find.bind(1, id);
  if (!find.step()) return false;
  const std::string path = find.text(0);
  Statement(db_, "UPDATE photos SET fav = ? WHERE id = ?").bind(1, static_cast<std::int64_t>(on)).bind(2, id).run();
  if (on) Statement(db_, "INSERT OR IGNORE INTO favourites(path) VALUES(?)").bind(1, path).run();
  else Statement(db_, "DELETE FROM favourites WHERE path = ?").bind(1, path).run();
  return true;
}

std::vector<std::string> libraryRoots(PhotoIndex& index) {
  std::vector<std::string> given{picturesDir()};
  for (std::string& f : index.folders()) given.push_back(std::move(f));
  std::vector<std::string> roots;
  for (const std::string& path : given) {
    const auto real = realPath(path);
    if (!real || std::find(roots.begin(), roots.end(), *real) != roots.end()) continue;
    // Opening the folder is the test for one that can be read; a plain file fails it too.
    DIR* dir = opendir(real->c_str());
    if (!dir) continue;
    closedir(dir);
    roots.push_back(*real);
  }
  return roots;
}

}  // namespace qf::native
