#pragma once
// Photos ordered by likeness of look, so a zine flows from one mood to the
// next: the most typical photo first, then each time the nearest one left.
#include <optional>
#include <vector>

#include "engine/style/look_features.h"

namespace qf::style {

// `lookOrder`: indices into `looks`; photos without a look follow at the end
// in list order; with fewer than three looks the list order stays.
std::vector<int> lookOrder(const std::vector<std::optional<LookVector>>& looks);

}  // namespace qf::style
