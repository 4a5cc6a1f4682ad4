#pragma once
// The colour model of looks made before film looks (no `v`): tweaks laid
// over the gamma-encoded colour. Kept so zines saved with them never change.
#include "engine/looks/colour_space.h"
#include "engine/looks/look_params.h"

namespace qf::looks {

Rgb olderColour(const LookParams& p, const Rgb& in);

}  // namespace qf::looks
