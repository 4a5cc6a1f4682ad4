#pragma once
// Whether the store must write a zine: it has no lasting id yet, was never
// saved, or has changed since its last save.
#include "engine/model/zine.h"

namespace qf::store {

bool needsSaving(const model::Zine& zine);

}  // namespace qf::store
