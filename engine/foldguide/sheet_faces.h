#pragma once
// What the panels of a sheet's fold guide wear: the sheet's own printed sides,
// drawn once and cut by the fold's grid, each panel face copying its cell
// when that cell holds a photo or a text (the back read from behind, so its
// columns run the other way).
#include <array>
#include <optional>
#include <vector>

#include "engine/foldguide/fold_guide.h"
#include "engine/model/zine.h"

namespace qf::foldguide {

// A part of a drawn side, in fractions of it.
struct SidePart {
  int side = 0;
  double x = 0, y = 0, w = 0, h = 0;
};

struct SheetFaces {
  GuideParams params;
  // The sides worth drawing: those with any photo or text. None: the guide
  // shows page numbers only.
  std::vector<int> sides;
  // Pixels per inch that draw one panel 256 pixels wide.
  double dpi = 0;
  // Per panel of the guide's paper model: front and back.
  std::vector<std::array<std::optional<SidePart>, 2>> faces;
};

SheetFaces sheetFaces(const model::Sheet& sheet);

}  // namespace qf::foldguide
