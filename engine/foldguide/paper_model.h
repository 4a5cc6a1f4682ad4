#pragma once
// The sheet as rigid panels, one per cell of its fold's grid, joined by hinges
// along the creases. Units: a panel is 1 wide and hp high; x runs right, y up
// (row r spans y = -r·hp down to -(r+1)·hp), z out of the printed front.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/foldguide/rigid.h"
#include "engine/model/folds.h"

namespace qf::foldguide {

struct PanelFace {
  std::string label;  // empty: a blank face
  int turn = 0;       // degrees the label is printed turned
};

struct Panel {
  int c = 0, r = 0;
  PanelFace front, back;
  // The part of the panel's width it covers: all of it, except the spine
  // fold's back cover, which gives its last part to the spine strip.
  double f0 = 0, f1 = 1;
  bool spine = false;  // the spine strip
  int cell = -1;       // the front cell's index; -1 for the spine strip
};

struct Hinge {
  std::string key;  // x{c}@{r}, y{r}@{c}, sp or j
  int a = 0, b = 0;  // parent and child panel
  Vec3 point, dir;
};

struct PaperModel {
  int C = 1, R = 1;
  double hp = 1;  // panel height in panel widths
  double tk = 0;  // paper thickness in panel widths
  std::vector<Panel> panels;
  std::vector<Hinge> hinges;  // in the order they were made: x row by row, sp, y, j

  // A panel's corners at rest (z = 0), counter-clockwise seen from the front.
  std::array<Vec3, 4> corners(int panel) const;
  int hingeIndex(std::string_view key) const;  // -1 when there is none
  // The hinges a script's selector names: an exact key, x{n} / y{n} for the
  // whole line, x{n}@{i} for one, x{n}@{i}-{j} for rows or columns i to j-1.
  std::vector<int> select(std::string_view selector) const;
  // The hinges a cut segment (grid units) separates.
  std::vector<int> cutHinges(const model::Cut& cut) const;
};

// aspect: paper height / width. paperWidthMm: the sheet's width, for the
// paper's thickness. spineMm: the spine strip's width on the spine fold.
PaperModel paperModel(const model::Fold& fold, int vi, double aspect, double paperWidthMm, double spineMm);

}  // namespace qf::foldguide
