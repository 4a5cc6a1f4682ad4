/*
 * Compares the saved signature with the current one, reading it only once it is known to be set.
 */
#include "engine/store/needs_saving.h"

namespace qf::store {

bool needsSaving(const model::Zine& zine, const std::string& sig) {
  return zine.storeId.empty() || !zine.savedSig || *zine.savedSig != sig;
}

}  // namespace qf::store
