#pragma once
// The small fold diagram: one picture per printed side showing where every
// page lands, which panels print upside down, and where to fold and cut.
#include "engine/draw/painter.h"
#include "engine/model/folds.h"

namespace qf::draw {

// One side of the diagram, `width` points wide and width × ratio high, with
// its top left corner at the painter's origin. Callers that want a sharper
// picture scale the painter first (the chooser and fold guide draw at twice
// the resolution). Throws qf::Error when the variant has no side of that index.
void foldDiagramSide(Painter& p, const model::Variant& v, int side, double ratio, double width);

}  // namespace qf::draw
