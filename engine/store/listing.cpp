/*
 * Sorts store folders into live, deleted and purge lists in one pass. Hidden folders and those
 * whose card is not an object drop out first, then the due ones, and the rest become library
 * entries. Nothing is removed from disk here.
 */
#include "engine/store/listing.h"

#include <algorithm>

#include "engine/library/library_entry.h"
#include "engine/store/card.h"

namespace qf::store {

using nlohmann::json;

namespace {

// Dots and slashes fail the test too, so a name such as "z../x" is never due.
bool zidName(const std::string& name) {
  if (name.size() < 2 || name[0] != 'z') return false;
  return std::all_of(name.begin() + 1, name.end(), [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); });
}

// Any value but null counts, even one that is no valid time: such a zine is listed as deleted but
// is never due.
bool isDeleted(const json& card) {
  auto it = card.find("deleted");
  return it != card.end() && !it->is_null();
}

}  // namespace

bool purgeDue(const std::string& name, const json& card, long long now) {
  if (!zidName(name) || !card.is_object() || !card.contains("deleted")) return false;
  std::optional<long long> at = library::timeField(card["deleted"]);
  // A deletion time later than `now` gives a negative age, which is not due.
  return at && now - *at >= keepDeletedMs;
}

Listing listStore(const std::vector<StoreFolder>& folders, long long now, const std::vector<std::string>& open) {
  Listing out;
  for (const StoreFolder& f : folders) {
    if (f.name.empty() || f.name[0] == '.' || !f.card.is_object()) continue;
    if (purgeDue(f.name, f.card, now)) {
      // A due zine that is open is left out of all three lists, as `continue` runs either way.
      if (std::find(open.begin(), open.end(), f.name) == open.end()) out.purge.push_back(f.name);
      continue;
    }
    (isDeleted(f.card) ? out.deleted : out.live).push_back(libraryEntry(f.name, f.card));
  }
  return out;
}

}  // namespace qf::store
