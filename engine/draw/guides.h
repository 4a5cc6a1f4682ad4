#pragma once
// The fold and cut lines of one printed side, drawn over a W × H picture of
// the sheet: the inner column and row lines dashed, then the side's cuts solid.
#include "engine/draw/painter.h"
#include "engine/model/folds.h"

namespace qf::draw {

// Fold lines: dash 4 × lineWidth, gap 3 × lineWidth, #999, lineWidth wide;
// cuts: the cut colour, 2.2 × lineWidth wide. Throws qf::Error when the
// variant has no side of that index.
void guides(Painter& p, const model::Variant& v, int side, double W, double H, double lineWidth,
            Color cut);

}  // namespace qf::draw
