#pragma once
// The lines on the panels' faces while the guide plays: each crease as the
// valley or mountain it is seen from that face, drawn bold while it moves,
// and each cut growing along its line during the step that makes it.
#include <vector>

#include "engine/foldguide/fold_motion.h"

namespace qf::foldguide {

enum class MarkStyle { Flat, Valley, Mountain, Cut };

struct TileMark {
  int tile = 0;  // 2 × panel for its front, + 1 for its back
  // From (x1, y1) to (x2, y2) in fractions of the tile, y down from its top;
  // a growing cut runs from where it starts.
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  MarkStyle style = MarkStyle::Flat;
  double width = 2;  // pixels on a 160-pixel tile
};

// During step k at motion progress u (0 … 1): creases first, cuts over them.
std::vector<TileMark> creaseMarks(const FoldMotion& m, int k, double u);

const char* markStyleName(MarkStyle s);

}  // namespace qf::foldguide
