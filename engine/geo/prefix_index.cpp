/*
 * Keeps folded names in one string and sorts the entries by key, so names with the same beginning
 * lie side by side and one binary search finds the first. Names are added, then sealed, then
 * looked up; a search before sealing would run on unsorted entries.
 */
#include "engine/geo/prefix_index.h"

#include <algorithm>
#include <unordered_set>

#include "engine/i18n/letter_fold.h"

namespace qf::geo {

std::string foldName(std::string_view name) {
  const std::string base = baseLetters(name);
  std::string out;
  bool gap = false;
  for (char c : base) {
    if (c == ' ' || c == '-' || c == '\'' || c == '\t' || c == '.') {
      // A gap is only noted here and written before the next letter, so blanks at either end
      // vanish and a run gives one space.
      gap = !out.empty();
      continue;
    }
    if (gap) out += ' ';
    gap = false;
    out += c;
  }
  return out;
}

void PrefixIndex::add(std::string_view name, std::uint32_t id) {
  const std::string k = foldName(name);
  if (k.empty()) return;
  entries_.push_back({static_cast<std::uint32_t>(keys_.size()), static_cast<std::uint32_t>(k.size()), id,
                      static_cast<std::uint32_t>(entries_.size())});
  keys_ += k;
}

void PrefixIndex::seal() {
  std::sort(entries_.begin(), entries_.end(), [this](const Entry& a, const Entry& b) {
    const auto ka = key(a), kb = key(b);
    return ka != kb ? ka < kb : a.order < b.order;
  });
  entries_.shrink_to_fit();
  keys_.shrink_to_fit();
}

std::vector<std::uint32_t> PrefixIndex::find(std::string_view prefix, size_t limit) const {
  const std::string k = foldName(prefix);
  std::vector<std::uint32_t> out;
  if (k.empty()) return out;
  // Every key that begins with k sorts at or after k, so the matches form one run from here.
  auto first = std::lower_bound(entries_.begin(), entries_.end(), k,
                                [this](const Entry& e, const std::string& v) { return key(e) < v; });
  std::vector<const Entry*> exact, longer;
  for (auto it = first; it != entries_.end() && key(*it).substr(0, k.size()) == k; ++it)
    (key(*it).size() == k.size() ? exact : longer).push_back(&*it);
  auto byOrder = [](const Entry* a, const Entry* b) { return a->order < b->order; };
  // The run is in key order; this restores the order of adding, which carries the caller's
  // ranking.
  std::sort(exact.begin(), exact.end(), byOrder);
  std::sort(longer.begin(), longer.end(), byOrder);
  std::unordered_set<std::uint32_t> seen;
  for (const auto* list : {&exact, &longer})
    for (const Entry* e : *list) {
      if (out.size() >= limit) return out;
      // An id filed under several names counts once towards the limit.
      if (seen.insert(e->id).second) out.push_back(e->id);
    }
  return out;
}

}  // namespace qf::geo
