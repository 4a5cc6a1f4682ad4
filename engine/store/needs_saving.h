#pragma once
// Whether the store must write a zine: it has no lasting id yet, was never
// saved, or has changed since its last save.
#include <string>

#include "engine/model/zine.h"

namespace qf::store {

// `sig`: the zine's change signature now (model::sig), which callers usually
// need beside the answer.
bool needsSaving(const model::Zine& zine, const std::string& sig);

}  // namespace qf::store
