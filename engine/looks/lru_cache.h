#pragma once
// A small cache with a fixed number of places: a lookup moves an entry to
// the most recent place, a new entry past the limit drops the least
// recently used one. Values are shared, so one dropped while in use stays
// alive for its user.
#include <list>
#include <memory>
#include <string>
#include <utility>

namespace qf::looks {

template <typename T>
class LruCache {
 public:
  explicit LruCache(size_t places) : places_(places) {}

  std::shared_ptr<const T> find(const std::string& key) {
    for (auto it = items_.begin(); it != items_.end(); ++it)
      if (it->first == key) {
        items_.splice(items_.end(), items_, it);
        return items_.back().second;
      }
    return nullptr;
  }
  // Looks without moving the entry.
  bool has(const std::string& key) const {
    for (const auto& item : items_)
      if (item.first == key) return true;
    return false;
  }
  std::shared_ptr<const T> put(const std::string& key, T value) {
    auto shared = std::make_shared<const T>(std::move(value));
    items_.remove_if([&](const auto& item) { return item.first == key; });
    items_.emplace_back(key, shared);
    while (items_.size() > places_) items_.pop_front();
    return shared;
  }
  size_t size() const { return items_.size(); }

 private:
  size_t places_;
  std::list<std::pair<std::string, std::shared_ptr<const T>>> items_;  // least recent first
};

}  // namespace qf::looks
