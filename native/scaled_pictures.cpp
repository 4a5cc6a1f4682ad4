/*
 * Evicts by drawing number: when drawing 5 begins, entries last used in 3 go.
 */
#include "native/scaled_pictures.h"

namespace qf::native {

void ScaledPictures::begin() {
  ++drawing_;
  std::erase_if(kept_, [this](const auto& entry) { return entry.second.drawing + 1 < drawing_; });
}

}  // namespace qf::native
