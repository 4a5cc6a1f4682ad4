/*
 * Answers questions about the user's photo library from an index that is brought up to date before
 * each search. Both the find command and the free-text query fill one Query through setBound and
 * hand it to matching, which looks up the place, refreshes the index and filters the photos. The
 * index command stops after the refresh and prints its counts. Messages go to err where the
 * problem is found, so callers merely pass the failure on.
 */
#include "cli/photos.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <iomanip>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/geo/geocoder.h"
#include "engine/i18n/letter_fold.h"
#include "native/local_time.h"
#include "native/photos/offline_geocoder.h"
#include "native/photos/photo_albums.h"
#include "native/photos/photo_folders.h"
#include "native/photos/photo_index.h"

namespace qf::cli {
namespace {

// A found town reaches at least this far, so its outskirts count as the town.
constexpr double kMinPlaceRadius = 5000;

struct Query {
  // An empty text or an absent bound means no filter; those that are set must all hold.
  std::string place, album;
  std::optional<double> from, to;  // ms since 1970, both inclusive
};

// "2026", "2026-05" or "2026-05-01": the first or (for `end`) the last
// millisecond of that year, month or day where the user lives.
std::optional<double> dateBound(const std::string& text, bool end) {
  int y = 0, m = 0, d = 0;
  char tail = 0;
  // The count of fields read tells year, month and day apart. The final %c catches anything after
  // a full date: "2026-05-01x" reads four fields and is refused.
  const int n = std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &tail);
  if (n < 1 || n > 3 || y < 1900 || y > 9999) return std::nullopt;
  const size_t dashes = static_cast<size_t>(std::count(text.begin(), text.end(), '-'));
  // A dash with no number behind it is refused: "2026-" reads one field but has one dash, and 1 +
  // 1 is not 1.
  if (dashes + 1 != static_cast<size_t>(n)) return std::nullopt;
  if (n >= 2 && (m < 1 || m > 12)) return std::nullopt;
  static const int days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (n == 3 && (d < 1 || d > days[m - 1])) return std::nullopt;
  // Parts left out become 1, so "2026" starts on 1 January and "2026-05" on 1 May.
  pictures::WallClock c{y, n >= 2 ? m : 1, n == 3 ? d : 1, 0, 0, 0};
  // The end is found from the start of the following period, so month lengths and clock changes
  // need no handling here. "2026-05" gives 1 June 00:00 less 1 ms, and "2026-12" rolls into
  // January 2027. For a day, hour 24 stands for the next midnight and leaves it to localTimeMs to
  // carry over.
  if (!end) return static_cast<double>(native::localTimeMs(c));
  // The start of the next day, month or year, less one millisecond.
  if (n == 1) c = {y + 1, 1, 1, 0, 0, 0};
  else if (n == 2) c = m == 12 ? pictures::WallClock{y + 1, 1, 1, 0, 0, 0} : pictures::WallClock{y, m + 1, 1, 0, 0, 0};
  else c.hour = 24;
  return static_cast<double>(native::localTimeMs(c)) - 1;
}

std::string localDate(double t) {
  // Milliseconds to whole seconds, which is what localtime_r takes.
  const std::time_t s = static_cast<std::time_t>(t / 1000);
  std::tm tm{};
  localtime_r(&s, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M", &tm);
  return buf;
}

// None, with the reason on err, when the place is unknown or the index fails.
std::optional<std::vector<native::IndexedPhoto>> matching(const Query& q, std::ostream& err) {
  // Looked up before the index is opened, so an unknown place fails without waiting for a refresh.
  std::optional<geo::Found> place;
  if (!q.place.empty()) {
    const auto found = native::offlineGeocoder().find(q.place, 1);
    if (found.empty()) {
      err << "quirefold photos: no place called \xE2\x80\x9C" << q.place << "\xE2\x80\x9D found\n";
      return std::nullopt;
    }
    place = found.front();
  }
  try {
    native::PhotoIndex index(native::photoIndexPath());
    index.update(native::libraryRoots(index), native::localTimeMs);
    std::vector<native::IndexedPhoto> all = index.photos();
    // Holds copies of the paths, because the album items point into all and the loop below moves
    // photos out of it. Albums whose names differ only in case are pooled, and an unknown album
    // leaves this empty, so nothing matches.
    std::vector<std::string> inAlbum;
    if (!q.album.empty()) {
      for (const auto& a : native::photoAlbums(all, native::realPath(native::picturesDir()).value_or("")))
        if (lowerCase(a.name) == lowerCase(q.album))
          for (const auto* p : a.items) inAlbum.push_back(p->path);
    }
    std::vector<native::IndexedPhoto> out;
    for (auto& p : all) {
      if (q.from && p.t < *q.from) continue;
      if (q.to && p.t > *q.to) continue;
      if (!q.album.empty() && std::find(inAlbum.begin(), inAlbum.end(), p.path) == inAlbum.end()) continue;
      // A photo without coordinates cannot match a place. Distances are compared in metres: a town
      // with radius 2000 is widened to 5000, so a photo 4.2 km away (4200) stays and one at 5.1 km
      // goes.
      if (place && (!p.lat || geo::haversineKm(*p.lat, *p.lon, place->lat, place->lon) * 1000 >
                                  std::max(place->r, kMinPlaceRadius)))
        continue;
      out.push_back(std::move(p));
    }
    return out;
  } catch (const std::exception& e) {
    err << "quirefold photos: " << e.what() << "\n";
    return std::nullopt;
  }
}

// Takes the key without dashes. Whatever is not place or album is treated as a date, with every
// key but "to" read as a start, so callers must check the key first. A repeated key replaces the
// earlier value.
bool setBound(Query& q, const std::string& key, const std::string& value, std::ostream& err) {
  if (key == "place") q.place = value;
  else if (key == "album") q.album = value;
  else {
    auto bound = dateBound(value, key == "to");
    if (!bound) {
      err << "quirefold photos: --" << key << " takes a date as YYYY, YYYY-MM or YYYY-MM-DD, not " << value << "\n";
      return false;
    }
    (key == "from" ? q.from : q.to) = bound;
  }
  return true;
}

int runIndex(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  // Folders are resolved while parsing and added later, so one bad --folder ends the command
  // before the index is touched.
  std::vector<std::string> added;
  for (size_t i = 2; i < args.size(); ++i) {
    if (args[i] == "--folder" && i + 1 < args.size()) {
      const auto real = native::realPath(args[++i]);
      if (!real) {
        err << "quirefold photos index: no such folder: " << args[i] << "\n";
        return 2;
      }
      added.push_back(*real);
    } else {
      err << "quirefold photos index: unknown option " << args[i] << " (only --folder DIR)\n";
      return 2;
    }
  }
  try {
    const auto start = std::chrono::steady_clock::now();
    native::PhotoIndex index(native::photoIndexPath());
    // Must precede libraryRoots, which reads the folders from the index; otherwise a new folder
    // would wait for the next run.
    for (const std::string& f : added) index.addFolder(f);
    const auto roots = native::libraryRoots(index);
    if (roots.empty()) {
      err << "quirefold photos index: cannot read " << native::picturesDir() << " nor any added folder\n";
      return 1;
    }
    const auto s = index.update(roots, native::localTimeMs);
    // Includes opening the index and adding folders, not just the update.
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    out << s.photos << " photos, " << s.located << " with a place, " << s.albums << " albums, " << s.skipped
        << " skipped, " << s.read << " read, " << std::fixed << std::setprecision(1) << seconds << " s\n";
    return 0;
  } catch (const std::exception& e) {
    err << "quirefold photos index: " << e.what() << "\n";
    return 1;
  }
}

int runFind(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  Query q;
  bool json = false;
  for (size_t i = 2; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--json") {
      json = true;
    } else if ((a == "--place" || a == "--from" || a == "--to" || a == "--album") && i + 1 < args.size()) {
      // substr(2) drops the two dashes, giving the key setBound expects.
      if (!setBound(q, a.substr(2), args[++i], err)) return 2;
    } else {
      err << "quirefold photos find: unknown option " << a << "\n";
      return 2;
    }
  }
  const auto found = matching(q, err);
  // A search that fails gives 1; one that finds nothing is a success and prints an empty list.
  if (!found) return 1;
  if (json) {
    // The id is written as a string, and photos without a position keep lat and lon as null, so
    // each entry has the same keys.
    nlohmann::json list = nlohmann::json::array();
    for (const auto& p : *found)
      list.push_back({{"id", std::to_string(p.id)},
                      {"path", p.path},
                      {"t", p.t},
                      {"lat", p.lat ? nlohmann::json(*p.lat) : nlohmann::json(nullptr)},
                      {"lon", p.lon ? nlohmann::json(*p.lon) : nlohmann::json(nullptr)},
                      {"w", p.w},
                      {"h", p.h},
                      {"fav", p.fav}});
    out << list.dump(2) << "\n";
    return 0;
  }
  for (const auto& p : *found) out << localDate(p.t) << "  " << p.path << "\n";
  return 0;
}

}  // namespace

std::string photosUsage() {
  return "  quirefold photos index [--folder DIR]...\n"
         "      Build or bring up to date the index of Pictures and the added folders\n"
         "      (each --folder is added for good); prints photos, with a place, albums,\n"
         "      skipped files and seconds.\n"
         "  quirefold photos find [--place TEXT] [--from DATE] [--to DATE] [--album NAME] [--json]\n"
         "      List the photos taken there, then, or kept in that album (DATE: YYYY,\n"
         "      YYYY-MM or YYYY-MM-DD).\n";
}

int runPhotos(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.size() >= 2 && args[1] == "index") return runIndex(args, out, err);
  if (args.size() >= 2 && args[1] == "find") return runFind(args, out, err);
  err << "quirefold photos: give index or find\n" << photosUsage();
  return 2;
}

// Reads queries such as "Rome from:2025-05 to:2025-06". Words before any key belong to place, and
// a value runs on until the next key, so "album:Summer trip from:2025" asks for the album "Summer
// trip". An empty query sets no filter and returns the whole library.
std::optional<std::vector<std::string>> photosOfQuery(const std::string& query, std::ostream& err) {
  Query q;
  std::string key = "place", value;
  std::istringstream words(query);
  std::string word;
  // Stores the value gathered so far under the current key. It has to run before key changes and
  // once more after the last word. An empty value is skipped, so a key with nothing after it sets
  // no filter.
  auto close = [&]() {
    if (!value.empty() && !setBound(q, key, value, err)) return false;
    value.clear();
    return true;
  };
  while (words >> word) {
    const size_t colon = word.find(':');
    // A colon after any other word is plain text: "St:Ives" stays whole and joins the current
    // value.
    const std::string k = colon == std::string::npos ? std::string() : word.substr(0, colon);
    if (k == "place" || k == "from" || k == "to" || k == "album") {
      if (!close()) return std::nullopt;
      key = k;
      word = word.substr(colon + 1);
      // Allows a space after the colon, as in "place: Rome"; the next word then starts the value.
      if (word.empty()) continue;
    }
    // Words are rejoined with single spaces, however they were spaced in the query.
    value += (value.empty() ? "" : " ") + word;
  }
  if (!close()) return std::nullopt;
  const auto found = matching(q, err);
  if (!found) return std::nullopt;
  std::vector<std::string> paths;
  for (const auto& p : *found) paths.push_back(p.path);
  return paths;
}

}  // namespace qf::cli
