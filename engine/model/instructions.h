#pragma once
#include <string>

#include "engine/model/folds.h"

namespace qf::model {

// The folding instructions of a variant, translated, for a sheet in the given
// orientation ('p' or 'l'). The texts are written for landscape sheets: on a
// portrait sheet a double-sided print flips on the other edge.
std::string instructions(const Variant& v, char orientation);

}  // namespace qf::model
