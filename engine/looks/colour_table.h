#pragma once
// Colour tables: a look's colour model sampled on a 33 × 33 × 33 grid (grid
// point (ri, gi, bi) stands for (ri/32, gi/32, bi/32); blue slowest, red
// fastest, three numbers per point). A look's own table holds outputs in
// 0 … 1; a stack's table holds outputs × 255, ready for 8-bit pixels.
#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/looks/colour_space.h"
#include "engine/looks/look_params.h"

namespace qf::looks {

inline constexpr int kGrid = 33;
inline constexpr int kQuickGrid = 17;
inline constexpr size_t kTableFloats = size_t{kGrid} * kGrid * kGrid * 3;

using ColourTable = std::vector<float>;

// The look's own table at full strength: its colour model (film or older)
// at every grid point.
ColourTable lookTable(const LookParams& p);
// The quick version: the model at 17 × 17 × 17 points, the 33-point grid
// filled between them by trilinear interpolation.
ColourTable quickLookTable(const LookParams& p);

// Trilinear interpolation in a table at a colour clamped to 0 … 1.
Rgb sampleTable(const ColourTable& t, const Rgb& c);

// A stack's table from its entries' own tables and strengths (above 0,
// at most 1), applied in order: each moves the colour toward its table's
// result by its strength. Outputs × 255.
ColourTable stackTable(const std::vector<std::pair<const ColourTable*, double>>& entries);

}  // namespace qf::looks
