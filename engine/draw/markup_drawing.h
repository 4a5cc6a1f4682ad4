#pragma once
// Hand-drawn markup onto any painter: one stroke, one page's layer (its
// markup picture and strokes) and the markup of a side's pages, turned with
// their panels. The sheet, the page views, the markup editor, export pages
// and the command line all draw markup through here.
#include "engine/draw/painter.h"
#include "engine/model/zine.h"

namespace qf::draw {

// One stroke on a page of a × b pixels, its points given as fractions of it.
void paintStroke(Painter& p, const model::Stroke& stroke, double a, double b);

// One page's markup over a page of a × b pixels at the origin: the markup
// picture stretched over it (the backend draws it when it has it), then the
// strokes; on a layer of its own when a stroke erases, so that erasing
// reaches only the markup.
void inkLayer(Painter& p, const model::Ink& ink, double a, double b);

// The markup of one panel of a side drawn W × H pixels, turned with the
// panel and clipped to its page.
void paintInk(Painter& p, const model::Sheet& sheet, int side, int panel, double W, double H);

}  // namespace qf::draw
