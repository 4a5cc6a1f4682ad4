#pragma once
// Crop protection: after an interactive edit a photo must still cover at
// least a grip of its frame, so it can always be caught again. A pure rule
// over one part's crop, its box size and the photo's natural size.
#include "engine/model/zine.h"

namespace qf::editor::gestures {

// The grip is this share of the part's shorter side.
constexpr double gripShare = 0.16;

// Pulls the photo's offset toward the centre until the photo, turned and
// zoomed as it is, overlaps the part's inner rectangle (the part shrunk by the
// grip on every side). Nothing for an empty part, a cover piece (`mo`) or a
// zero-sized box. nw × nh is the photo's natural size; unknown (0) counts as
// the box's own proportions. Answers whether the offset moved.
bool protectCrop(model::Frame& part, double w, double h, double nw, double nh);

// The same for a part of the zine: a photo running across two pages is kept
// on whichever of its two pages needs the smaller correction, so it may move
// wholly onto the other page.
bool protectCrop(model::Zine& zine, model::Frame& part, double w, double h, double nw, double nh);

}  // namespace qf::editor::gestures
