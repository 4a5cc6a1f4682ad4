#pragma once
// A zine the user has not put anything into: closing its tab leaves no
// folder behind in the store.
#include "engine/model/zine.h"

namespace qf::store {

// No photos, no text or photo on any side, and the default name (in the
// interface language).
bool isEmptyZine(const model::Zine& zine);

}  // namespace qf::store
