#pragma once
// Recently deleted, as the card says it: the time the zine was moved there,
// removed again when it comes back. (The 30-day purge is the store's
// listing.)
#include <nlohmann/json.hpp>

namespace qf::library {

// The card moved to Recently deleted now (an earlier deletion time is kept).
nlohmann::json trashedCard(nlohmann::json card, long long now);
// The card back in the library: no deletion time, last change now.
nlohmann::json restoredCard(nlohmann::json card, long long now);

}  // namespace qf::library
