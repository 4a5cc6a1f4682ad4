#include "engine/store/needs_saving.h"

#include "engine/model/sig.h"

namespace qf::store {

bool needsSaving(const model::Zine& zine) {
  return zine.storeId.empty() || !zine.savedSig || *zine.savedSig != model::sig(zine);
}

}  // namespace qf::store
