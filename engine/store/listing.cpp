#include "engine/store/listing.h"

#include <algorithm>

#include "engine/store/card.h"

namespace qf::store {

using nlohmann::json;

namespace {

constexpr long long maxExact = (1LL << 53) - 1;

bool zidName(const std::string& name) {
  if (name.size() < 2 || name[0] != 'z') return false;
  return std::all_of(name.begin() + 1, name.end(), [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); });
}

// The card's deletion time when it is a whole number of milliseconds in range.
bool deletedAt(const json& card, long long& at) {
  auto it = card.find("deleted");
  if (it == card.end()) return false;
  if (it->is_number_unsigned()) {
    if (it->get<unsigned long long>() > static_cast<unsigned long long>(maxExact)) return false;
    at = static_cast<long long>(it->get<unsigned long long>());
  } else if (it->is_number_integer()) {
    at = it->get<long long>();
  } else if (it->is_number_float()) {
    double d = it->get<double>();
    if (!(d > 0 && d <= static_cast<double>(maxExact)) || d != static_cast<double>(static_cast<long long>(d)))
      return false;
    at = static_cast<long long>(d);
  } else {
    return false;
  }
  return at > 0;
}

bool isDeleted(const json& card) {
  auto it = card.find("deleted");
  return it != card.end() && !it->is_null();
}

}  // namespace

bool purgeDue(const std::string& name, const json& card, long long now) {
  long long at = 0;
  return zidName(name) && card.is_object() && deletedAt(card, at) && now - at >= keepDeletedMs;
}

Listing listStore(const std::vector<StoreFolder>& folders, long long now, const std::vector<std::string>& open) {
  Listing out;
  for (const StoreFolder& f : folders) {
    if (f.name.empty() || f.name[0] == '.' || !f.card.is_object()) continue;
    if (purgeDue(f.name, f.card, now)) {
      if (std::find(open.begin(), open.end(), f.name) == open.end()) out.purge.push_back(f.name);
      continue;
    }
    (isDeleted(f.card) ? out.deleted : out.live).push_back(libraryEntry(f.name, f.card));
  }
  return out;
}

}  // namespace qf::store
