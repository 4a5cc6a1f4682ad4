#pragma once
// The film colour model: one gamma-encoded colour through a small model of
// a film stock (exposure and white balance in linear light, colour in OKLab,
// a shouldered tone curve, split toning). Evaluated only to bake tables.
#include "engine/looks/colour_space.h"
#include "engine/looks/look_params.h"

namespace qf::looks {

Rgb filmColour(const LookParams& p, const Rgb& in);
// The same from the colour already decoded to linear light (tables decode
// their grid values once).
Rgb filmColourLinear(const LookParams& p, const Rgb& linear);

}  // namespace qf::looks
