/*
 * Builds the catalogue of folds as plain data and looks things up in it. The small helpers turn
 * rows of labels into cells, cells and cuts into sides, and sides with their instructions into
 * variants. build lists the folds, and folds keeps that one list for the rest of the program. Each
 * side has to be written with c × r cells.
 */
#include "engine/model/folds.h"

#include <initializer_list>
#include <utility>

namespace qf::model {
namespace {

// The catalogue is written the way it is printed on the diagrams: rows of
// labels with one turn for the whole row, and numbered runs for the plain
// accordion-like layouts.
using Row = std::vector<Cell>;

Row row(std::initializer_list<const char*> labels, int turn = 0) {
  Row cells;
  for (const char* l : labels) cells.push_back({l, turn});
  return cells;
}

// Pages from..to, upright, as one run of cells.
Row run(int from, int to) {
  Row cells;
  for (int k = from; k <= to; ++k) cells.push_back({std::to_string(k), 0});
  return cells;
}

Side side(std::initializer_list<Row> rows, std::vector<Cut> cuts = {}) {
  Side s;
  // Rows go in from the top, so a cell's index is row × c + column; this holds only while each row
  // has c labels.
  for (const Row& r : rows) s.cells.insert(s.cells.end(), r.begin(), r.end());
  s.cuts = std::move(cuts);
  return s;
}

// Instructions are kept as the parts they are joined from, so that a shared
// sentence is translated once and reads the same in every fold.
Variant variant(std::string t, int c, int r, std::vector<Side> sides,
                std::initializer_list<const char*> parts) {
  Variant v;
  v.t = std::move(t);
  v.c = c;
  v.r = r;
  v.s = std::move(sides);
  // Parts are joined without a separator, so one that others follow has to end in its own space.
  for (const char* p : parts) {
    v.stParts.emplace_back(p);
    v.st += p;
  }
  return v;
}

constexpr const char* zigZag = "Fold on every line, alternating mountain and valley, so it zig-zags flat. ";
constexpr const char* duplexShort = "Print double-sided, flip on the SHORT edge. ";

std::vector<Fold> build() {
  std::vector<Fold> f;

  // Step 3 sends the top row behind the bottom one, head down, so its pages are printed turned to
  // come out upright. The slit spans the two middle columns and leaves the outer ones holding the
  // rows together.
  f.push_back({"mini8", "Eight-page mini", 'l',
               {variant("Standard", 4, 2,
                        {side({row({"5", "4", "3", "2"}, 180), row({"6", "7", "8", "1"})}, {{1, 1, 3, 1}})},
                        {"1. Fold in half short edge to short edge, pictures out, then in half again; unfold. "
                         "2. Fold in half short edge to short edge and cut along the middle crease from the "
                         "fold to the first crease. 3. Unfold, then fold in half the long way, pictures out, "
                         "slit on the fold. 4. Push the ends together until it forms a plus shape. 5. Fold the "
                         "pages flat around the centre, page 1 on the front."})}});

  f.push_back({"accordion", "Accordion fold", 'l',
               {variant("A: 4 panels", 4, 1, {side({run(1, 4)})}, {zigZag, "Page 1 on top."}),
                variant("B: 6 panels", 6, 1, {side({run(1, 6)})}, {zigZag, "Page 1 on top."})}});

  f.push_back({"concertina", "Concertina fold", 'l',
               {variant("A: two strips, one side", 4, 2, {side({run(1, 4), run(5, 8)}, {{0, 1, 4, 1}})},
                        {"1. Cut along the bold line into two strips. 2. Overlap the end of strip 1 with the "
                         "start of strip 2 and glue the tab. 3. ",
                         zigZag}),
                variant("B: one strip, both sides", 4, 1, {side({run(1, 4)}), side({run(5, 8)})},
                        {duplexShort, zigZag})}});

  // Flipping on the short edge mirrors the columns, so the back is listed from the other end: its
  // first cell, Cover R, lies behind the last front cell, Door R.
  f.push_back({"gatefold", "Gatefold", 'l',
               {variant("Standard", 4, 1,
                        {side({row({"Door L", "Inside L", "Inside R", "Door R"})}),
                         side({row({"Cover R", "Back", "Back", "Cover L"})})},
                        {duplexShort,
                         "Fold the two outer quarters in so the doors meet in the centre; the covers face out."})}});

  // The top half goes behind and ends upside down, hence the turn. Seen from behind, left and
  // right change places too, which is why In R is written before In L.
  f.push_back({"french", "French fold", 'p',
               {variant("Standard", 2, 2, {side({row({"In R", "In L"}, 180), row({"Back", "Cover"})})},
                        {"Printed on one side only. 1. Fold the top half behind, printed side out (the blank "
                         "side ends up hidden inside). 2. Fold the left half behind, so Cover is on the front. "
                         "Opening it shows In L and In R."})}});

  f.push_back({"parallel", "Parallel fold", 'l',
               {variant("A: tri-fold", 3, 1, {side({run(1, 3)}), side({run(4, 6)})},
                        {duplexShort,
                         "Fold the sheet in thirds like a Z: the first fold goes back, the second comes forward, page 1 on "
                         "top."}),
                variant("B: half, then half", 4, 1, {side({run(1, 4)}), side({run(5, 8)})},
                        {duplexShort, "Fold in half, then in half again in the same direction (parallel)."})}});

  f.push_back({"roll", "Roll fold", 'l',
               {variant("A: 4 panels", 4, 1, {side({run(1, 4)}), side({run(5, 8)})},
                        {duplexShort,
                         "Roll the sheet in on itself, one panel at a time, each fold slightly tighter than the "
                         "last."}),
                variant("B: 6 panels", 6, 1, {side({run(1, 6)}), side({run(7, 12)})},
                        {duplexShort, "Roll the sheet in on itself, each fold slightly tighter than the last."})}});

  // Closed like a book, the double gate shows the outsides of both doors
  // together as soon as the front cover opens, the inside spread after them,
  // and Cover R is the back cover.
  Variant dgate = variant("Standard", 4, 1,
                          {side({row({"L in", "Ctr L", "Ctr R", "R in"})}),
                           side({row({"R out", "Cover R", "Cover L", "L out"})})},
                          {duplexShort, "Fold both outer quarters to the centre, then close the whole thing like a book."});
  // A rank is tied to its label's text, so renaming a cell means renaming it here. Being a double,
  // 1.5 fits between 1 and 2. The ranks must be set before the push, which copies dgate.
  dgate.ranks = {{"R out", 1.5}, {"Cover R", 7}};
  f.push_back({"dgate", "Double gate fold", 'l', {dgate}});

  f.push_back({"map", "Map fold", 'l',
               {variant("A: 4 x 2", 4, 2, {side({run(1, 4), run(5, 8)})},
                        {"Fold in a zig-zag along the long direction, then fold the strip in half crosswise so "
                         "it opens like a map."}),
                variant("B: 3 x 3", 3, 3, {side({run(1, 3), run(4, 6), run(7, 9)})},
                        {"Zig-zag fold the three columns, then zig-zag the three rows."})}});

  f.push_back({"blizzard", "Blizzard book", 'p',
               {variant("Standard", 4, 4, {side({run(1, 4), run(5, 8), run(9, 12), run(13, 16)})},
                        {"Zig-zag fold the columns, then zig-zag the rows, like a map. ",
                         "A true blizzard book is folded from one long accordion strip with triangle pocket "
                         "folds and needs no glue; this 4 × 4 layout is a simplified first pass at it."})}});

  // The cuts stop one column short on alternating sides, which leaves one snake-like strip. From
  // Back it runs right through Front, 1 and 2, climbs in the last column to 3 to 6, in the first
  // to 7 to 10, and in the last again to 11 to 14. The rows read right to left are the turned
  // ones. Back and Front must open the last row, since hasSpineStrip looks for them there.
  f.push_back({"spine", "Zine with a spine", 'p',
               {variant("Standard", 4, 4,
                        {side({row({"14", "13", "12", "11"}, 180), row({"7", "8", "9", "10"}),
                               row({"6", "5", "4", "3"}, 180), row({"Back", "Front", "1", "2"})},
                              {{0, 1, 3, 1}, {1, 2, 4, 2}, {0, 3, 3, 3}})},
                        {"1. Fold in half side to side, images out. 2. Fold the outer columns in onto the inner "
                         "pictures (quarters). 3. Fold in half top to bottom, images out. 4. Unfold and cut the "
                         "three bold lines: the sheet becomes one long snake-shaped strip. 5. Zig-zag fold the "
                         "strip from Front through 1 to 14. 6. Wrap Back around the pages so the coloured strip "
                         "forms the spine."})}});
  return f;
}

}  // namespace

const std::vector<Fold>& folds() {
  // Built on the first call and unchanged after that, so the references given out here and the
  // pointers from findFold stay valid.
  static const std::vector<Fold> catalogue = build();
  return catalogue;
}

const Fold* findFold(std::string_view id) {
  for (const Fold& f : folds())
    if (f.id == id) return &f;
  return nullptr;
}

bool hasSpineStrip(const Variant& v, int sideIndex) {
  if (sideIndex < 0 || sideIndex >= static_cast<int>(v.s.size()) || v.c < 2) return false;
  const auto& cells = v.s[static_cast<size_t>(sideIndex)].cells;
  // Index of the last row's first cell. For the spine fold it is 4 × 3 = 12, and cells 12 and 13
  // read Back and Front; the French fold has Back and Cover there, so the answer is no.
  size_t last = static_cast<size_t>(v.c) * static_cast<size_t>(v.r - 1);
  return cells.size() >= last + 2 && cells[last].label == "Back" && cells[last + 1].label == "Front";
}

}  // namespace qf::model
