#pragma once
// The zine's own colours for the swatches beside every colour setting: the
// combined palette of its photos, each colour with a lighter or darker
// partner, then a near-black and the paper.
#include <string>
#include <vector>

#include "engine/model/zine.h"
#include "engine/style/look_features.h"

namespace qf::style {

// The photos the palette is made from: those placed in a frame, in Pictures
// order, or when none is placed the first 24 of Pictures; at most 40.
std::vector<std::string> palettePhotos(const model::Zine& zine);

// At most 14 colour texts ("#rrggbb"); none when no photo was measured.
std::vector<std::string> zinePalette(const std::vector<const LookFeatures*>& measured);

}  // namespace qf::style
