#pragma once
// The fold catalogue: every way Quirefold knows to fold one sheet into a zine.
// Grids are in "grid units": a side is c columns by r rows of equal cells, so a
// cut from (1,1) to (3,1) runs along the line below the first row between the
// second and fourth column lines.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qf::model {

struct Cell {
  std::string label;  // page label as printed on the diagram ("1", "Back", …)
  int turn = 0;       // 0 or 180 (degrees): the page is printed upside down
};

struct Cut {
  double x1, y1, x2, y2;  // grid units
};

struct Side {
  std::vector<Cell> cells;  // row-major, c × r of them
  std::vector<Cut> cuts;
};

struct Variant {
  std::string t;  // variant name shown in the chooser ("Standard", …)
  int c = 1, r = 1;
  std::vector<Side> s;  // one side (single-sided) or two (front, back)
  std::string st;       // folding instructions, English (translate through tx)
  // The texts st is joined from (a shared sentence stays one text), so that
  // each is translated on its own; see instructions.h.
  std::vector<std::string> stParts;
  // Reading ranks of this variant's own, for labels whose place in the shared
  // table does not match how this variant folds.
  std::vector<std::pair<std::string, double>> ranks;
};

struct Fold {
  std::string id;
  std::string n;  // name, English
  char o = 'l';   // orientation for a new zine: 'p' portrait or 'l' landscape
  std::vector<Variant> v;
};

// FOLDS, in catalogue order.
const std::vector<Fold>& folds();
// nullptr when the id is unknown.
const Fold* findFold(std::string_view id);

// True when that side's last row begins with Back, Front: the side carries a
// spine strip.
bool hasSpineStrip(const Variant& v, int sideIndex);

}  // namespace qf::model
