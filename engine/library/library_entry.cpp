/*
 * Turns the listing's loosely typed JSON into LibraryEntry values. libraryEntries walks the live
 * list and then the trashed one, and libraryEntry reads each item through field, present and
 * timeField. Within an entry only a missing or empty zid is an error; another field that is absent
 * or of the wrong type leaves its default.
 */
#include "engine/library/library_entry.h"

#include <cmath>

#include "engine/error.h"
#include "engine/i18n/tx.h"

namespace qf::library {

using nlohmann::json;

namespace {

constexpr long long exactLimit = 9007199254740992LL;  // 2^53: the page's numbers are exact up to here

// Gives a shared null for a missing key or a non-object, so lookups chain: with no inf, its pages
// is simply null as well.
const json& field(const json& j, const char* key) {
  static const json none;
  if (!j.is_object()) return none;
  auto it = j.find(key);
  return it == j.end() ? none : *it;
}

bool present(const json& v) { return (v.is_string() && !v.get<std::string>().empty()) || (v.is_boolean() && v.get<bool>()); }

}  // namespace

std::optional<long long> timeField(const json& v) {
  if (v.is_number_integer()) {
    long long t = v.get<long long>();
    if (v.is_number_unsigned() && v.get<unsigned long long>() > static_cast<unsigned long long>(exactLimit)) return {};
    if (t > 0 && t <= exactLimit) return t;
    return {};
  }
  if (v.is_number_float()) {
    double d = v.get<double>();
    // The range is tested before the cast, which is undefined for a double that does not fit; 1.5
    // fails the floor test.
    if (std::isfinite(d) && d > 0 && d <= static_cast<double>(exactLimit) && std::floor(d) == d)
      return static_cast<long long>(d);
  }
  return {};
}

LibraryEntry libraryEntry(const json& e, bool trashed) {
  LibraryEntry out;
  out.trashed = trashed;
  const json& zid = field(e, "zid");
  if (!zid.is_string() || zid.get<std::string>().empty()) throw Error(tx("A library entry has no id."));
  out.zid = zid.get<std::string>();
  if (const json& n = field(e, "n"); n.is_string()) out.name = n.get<std::string>();
  out.m = timeField(field(e, "m")).value_or(0);
  out.deleted = timeField(field(e, "deleted"));
  const json& inf = field(e, "inf");
  // Bounded before the cast to int; a fraction is cut, so 8.9 gives 8.
  if (const json& pages = field(inf, "pages"); pages.is_number() && pages.get<double>() >= 0 && pages.get<double>() < 1e6)
    out.pages = static_cast<int>(pages.get<double>());
  if (const json& paper = field(inf, "paper"); paper.is_string()) out.paper = paper.get<std::string>();
  if (const json& folds = field(inf, "folds"); folds.is_array())
    for (const json& f : folds)
      if (f.is_string() && !f.get<std::string>().empty()) out.folds.push_back(f.get<std::string>());
  out.thumb = present(field(e, "t"));
  out.cover = present(field(e, "tc"));
  return out;
}

std::vector<LibraryEntry> libraryEntries(const json& live, const json& trashed) {
  std::vector<LibraryEntry> out;
  for (const json* list : {&live, &trashed}) {
    // A null list counts as empty, while one bad entry in either list makes the whole call throw.
    if (list->is_null()) continue;
    if (!list->is_array()) throw Error(tx("A list of zines must be a list."));
    for (const json& e : *list) out.push_back(libraryEntry(e, list == &trashed));
  }
  return out;
}

}  // namespace qf::library
