#pragma once
// The store's zine.json: the manifest every zine carries, in the store's
// form. `id` is the zine's lasting id, each Pictures entry names its file
// in `p/` (`f`) instead of a PDF object, and the card's pictures and summary
// (th, tc, info) are left to card.json.
#include <nlohmann/json.hpp>

#include "engine/model/zine.h"

namespace qf::store {

// Captured from the zine as it is now; `saved` is the moment of capture.
nlohmann::json storeManifest(const model::Zine& zine, long long saved);

}  // namespace qf::store
