#pragma once
// Listing the store: which folders are live zines, which are in Recently
// deleted, and which have been deleted long enough to go for good.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace qf::store {

// How long a deleted zine stays in Recently deleted.
constexpr long long keepDeletedMs = 30LL * 86400000LL;

// True when folder `name` holds a zine deleted (card `deleted`) at least 30
// days before `now`. Only folders named like a lasting id ("z" and lower-case
// letters or digits) with a whole, exactly representable, positive time count:
// anything else is never removed.
bool purgeDue(const std::string& name, const nlohmann::json& card, long long now);

struct StoreFolder {
  std::string name;
  nlohmann::json card;  // parsed card.json; null when missing or unreadable
};

struct Listing {
  nlohmann::json live = nlohmann::json::array();     // library entries, folder order
  nlohmann::json deleted = nlohmann::json::array();  // Recently deleted
  // Folders to remove for good once their card, read again, still says so.
  std::vector<std::string> purge;
};

// `open`: the lasting ids of the open zines, which are never purged.
Listing listStore(const std::vector<StoreFolder>& folders, long long now, const std::vector<std::string>& open);

}  // namespace qf::store
