#pragma once
// The change signature: one text that differs whenever anything the user
// would miss differs. The store saves a zine when its signature is not the
// one recorded at the last save.
#include <string>

#include "engine/model/zine.h"

namespace qf::model {

// JSON text of {n: name, d: the sheets' JSON forms, b: [[photo id, photo
// name], …], f: the zine look}, keys sorted, nulls and "_" keys left out.
// Sheets are always complete in memory (rc set, spine filled in), so the
// signature needs no completing step and no randomness.
std::string sig(const Zine& zine);

// A recorded signature that differs from the current one.
bool isDirty(const Zine& zine);

// Sorted keys (nlohmann's own order), no nulls, no "_" keys, at any depth.
nlohmann::json canonical(const nlohmann::json& value);

}  // namespace qf::model
