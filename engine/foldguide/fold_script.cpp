/*
 * Holds the folding instructions as a table from fold id and variant to a script. Small helpers
 * make the steps, script() puts the flat sheet before them and the turn-over after, and build()
 * fills the table. foldScript() builds it on its first call and then hands out pointers into it.
 * Signs are relative to a panel's own printed face, so a part that already lies turned over takes
 * the opposite sign to move the same way.
 */
#include "engine/foldguide/fold_script.h"

#include <map>
#include <utility>

namespace qf::foldguide {
namespace {

constexpr const char* kFan =
    "Fold back and forth on every line, like a fan: the first fold goes back, the next comes forward.";

using Folds = std::vector<Crease>;

// Fold back on the first line, forward on the next, and so on.
Folds fan(int panels) {
  Folds f;
  // There is one line fewer than panels: fan(4) gives x1 at -180, x2 at 180 and x3 at -180.
  for (int k = 1; k < panels; ++k) f.push_back({"x" + std::to_string(k), k % 2 ? -180.0 : 180.0, 1});
  return f;
}

// One row line folded column by column: neighbouring columns lie zig-zagged
// after the fan, so they fold in turn the other way, the outer ones over more
// paper.
Folds rowFold(int line, int columns, double deg, bool reversed) {
  Folds f;
  // Four columns with deg = -180 give angles -180, 180, -180, 180 and layers 7, 5, 3, 1. Folding a
  // stack of four makes eight sheets, whose outermost pair lies seven thicknesses apart and
  // innermost pair one. With reversed the layers run 1, 3, 5, 7, for a fold that goes the other
  // way and so has the opposite column innermost.
  for (int c = 0; c < columns; ++c)
    f.push_back({"y" + std::to_string(line) + "@" + std::to_string(c), c % 2 ? -deg : deg,
                 reversed ? 2.0 * c + 1 : 2.0 * (columns - 1 - c) + 1});
  return f;
}

FoldStep step(std::string caption, Folds f) {
  FoldStep s;
  s.caption = std::move(caption);
  s.f = std::move(f);
  return s;
}

FoldStep unfoldStep(std::string caption) {
  FoldStep s;
  s.caption = std::move(caption);
  s.unfold = true;
  return s;
}

FoldStep cutStep(std::string caption, std::vector<model::Cut> cuts) {
  FoldStep s;
  s.caption = std::move(caption);
  s.cut = std::move(cuts);
  return s;
}

// The first listed step becomes steps[1], because the flat sheet takes index 0. FoldMotion relies
// on this framing: it takes the start of the last step as the finished zine.
FoldScript script(int root, std::vector<FoldStep> steps) {
  FoldScript s;
  s.root = root;
  FoldStep start;
  start.caption = "Start with the printed sheet, pictures facing up.";
  s.steps.push_back(start);
  for (FoldStep& st : steps) s.steps.push_back(std::move(st));
  // The caption stays empty; guideJson() fills it from doneCaption().
  FoldStep turn;
  turn.turnOver = true;
  s.steps.push_back(turn);
  return s;
}

using Key = std::pair<std::string, int>;

std::map<Key, FoldScript> build() {
  std::map<Key, FoldScript> m;

  FoldStep plus = step(
      "Hold both ends and push them together. The slit opens into a diamond, then a plus shape (seen here from "
      "above).",
      {{"x1", 90}, {"x3", 90}, {"x2", -180}});
  // Holds panel 7 from this step on, in place of the script's 5; FoldMotion's bases keep the paper
  // still across the change.
  plus.root = 7;
  // Looks from nearly the opposite side to the default camera, 174 degrees round from azimuth -16,
  // and from lower down.
  plus.cam = Camera{38, 158};
  // The two cuts start at the middle (2, 1) and run one column left and one right, opening y1@1
  // and y1@2. In the second fold the right half already lies behind, so x3 takes the opposite sign
  // to x1; x1 goes round the outside and gets 3 layers where x3 has 1.
  m[{"mini8", 0}] = script(
      5, {step("Fold in half, short edge to short edge, pictures on the outside.", {{"x2", -180}}),
          step("Fold in half again the same way and crease well.", {{"x1", -180, 3}, {"x3", 180}}),
          unfoldStep("Unfold. The creases split the sheet into 8 panels."),
          step("Fold in half short edge to short edge again.", {{"x2", -180}}),
          cutStep("Cut along the middle crease, from the folded edge to the first crease (half way).",
                  {{2, 1, 1, 1}, {2, 1, 3, 1}}),
          unfoldStep("Unfold. There is now a slit in the middle."),
          step("Fold in half the long way, pictures out, so the slit is on the fold.", {{"y1", -180}}), plus,
          step("Fold the pages around the centre into a booklet, page 1 on the front.",
               {{"x3@1", -180, 7}, {"x3@0", 180}, {"x1@1", 180}, {"x1@0", 180}})});

  m[{"accordion", 0}] = script(0, {step(kFan, fan(4))});
  m[{"accordion", 1}] = script(0, {step(kFan, fan(6))});

  FoldStep butt = step("Butt the start of strip 2 (page 5) against the end of strip 1 (page 4) and tape the join on "
                       "the back.",
                       {});
  // Moves strip 2 four panel widths and one panel height, which brings page 5's left edge against
  // page 4's right edge.
  butt.slide = Slide{"j", 4, 1};
  // The cut runs the whole width, so the strips are separate until j joins them. The fan then
  // folds seven lines of one eight-panel strip with alternating signs, j taking its turn as the
  // fourth.
  m[{"concertina", 0}] = script(
      0, {cutStep("Cut along the red line to make two strips.", {{0, 1, 4, 1}}), butt,
          step(kFan, {{"x1@0", -180}, {"x2@0", 180}, {"x3@0", -180}, {"j", 180}, {"x1@1", -180}, {"x2@1", 180},
                      {"x3@1", -180}})});
  m[{"concertina", 1}] = script(0, {step(kFan, fan(4))});

  // Panel 1, in the middle, is held, so both doors swing in over it as valleys.
  m[{"gatefold", 0}] = script(1, {step("Fold the left door in, onto the inside.", {{"x1", 180}}),
                                  step("Fold the right door in. The doors meet in the middle with the covers "
                                       "facing out.",
                                       {{"x3", 180}})});

  // Panel 3 carries the cover and is held, so the rest goes behind it. The second fold bends paper
  // already doubled, with two sheets between the outer ones, hence 3 layers.
  m[{"french", 0}] = script(
      3, {step("Fold the top half behind, so the printed side stays on the outside.", {{"y1", -180}}),
          step("Fold the left half behind, so \"Cover\" is on the front.", {{"x1", -180, 3}})});

  m[{"parallel", 0}] = script(0, {step(kFan, fan(3))});
  m[{"parallel", 1}] = script(1, {step("Fold in half, the right half behind the left.", {{"x2", -180}}),
                                  step("Fold in half again in the same direction.", {{"x1", -180, 3}, {"x3", 180}})});

  // Works from the far end towards the held panel 0, with the same sign throughout since a roll
  // does not zig-zag. The layers grow 1, 2, 3 as each fold goes round one more panel.
  m[{"roll", 0}] = script(0, {step("Fold the end panel in.", {{"x3", -180}}),
                              step("Roll it in again.", {{"x2", -180, 2}}),
                              step("Roll it in once more. Each fold wraps around the last.", {{"x1", -180, 3}})});
  m[{"roll", 1}] = script(0, {step("Fold the end panel in.", {{"x5", -180}}), step("Roll it in again.", {{"x4", -180, 2}}),
                              step("Keep rolling.", {{"x3", -180, 3}}), step("Keep rolling.", {{"x2", -180, 4}}),
                              step("Roll it in one last time.", {{"x1", -180, 5}})});

  // The closing fold has 3 layers because both flaps lie between the two middle panels.
  m[{"dgate", 0}] = script(1, {step("Fold the left flap in to the centre.", {{"x1", 180}}),
                               step("Fold the right flap in to the centre.", {{"x3", 180}}),
                               step("Close it in half like a book, flaps inside.", {{"x2", 180, 3}})});

  m[{"map", 0}] = script(0, {step("Zig-zag fold the long way: back, forward, back.", fan(4)),
                             step("Fold the strip in half, bottom half behind.", rowFold(1, 4, -180, false))});
  // The second row fold starts from the opposite sign and reversed layers: 1, 3, 5 where the first
  // has 5, 3, 1.
  m[{"map", 1}] = script(
      0, {step("Zig-zag fold the three columns.", fan(3)),
          step("Fold the bottom two rows behind.", rowFold(1, 3, -180, false)),
          step("Fold the bottom row back the other way, so the rows zig-zag too.", rowFold(2, 3, 180, true))});

  m[{"blizzard", 0}] = script(
      0, {step("Zig-zag fold the four columns.", fan(4)),
          step("Zig-zag the rows too: fold the bottom three rows behind,", rowFold(1, 4, -180, false)),
          step("then the bottom two rows the other way,", rowFold(2, 4, 180, true)),
          step("then the last row. (A true blizzard book adds triangle pocket folds to a long accordion strip; "
               "this 4 × 4 layout does not do that yet.)",
               rowFold(3, 4, -180, false))});

  // The first three folds just make creases and are undone before the cutting. Each cut stops one
  // column short, leaving the rows joined at y1@3, y2@0 and y3@3; the later steps fold exactly
  // those joins between the rows. The cover goes round in two right angles, at x1@3 and sp, so
  // that the strip between them stands as the spine.
  m[{"spine", 0}] = script(
      13, {step("Fold in half side to side, pictures out.", {{"x2", -180}}),
           step("Fold the outer columns in onto the inner pictures, making quarters.", {{"x1", 180}, {"x3", 180}}),
           step("Fold in half top to bottom, pictures out.",
                {{"y2@0", 180, 7}, {"y2@1", -180, 5}, {"y2@2", 180, 3}, {"y2@3", -180, 1}}),
           unfoldStep("Unfold completely."),
           cutStep("Cut the three red lines. The sheet becomes one long snake-shaped strip.",
                   {{0, 1, 3, 1}, {4, 2, 1, 2}, {0, 3, 3, 3}}),
           step("Zig-zag the bottom row: fold page 1 behind the front cover, then page 2 forward.",
                {{"x2@3", -180}, {"x3@3", 180}}),
           step("Fold up onto the next row and keep zig-zagging: pages 3, 4, 5, 6.",
                {{"y3@3", -180}, {"x3@2", 180}, {"x2@2", -180}, {"x1@2", 180}}),
           step("Next row: pages 7, 8, 9, 10.", {{"y2@0", -180}, {"x1@1", 180}, {"x2@1", -180}, {"x3@1", 180}}),
           step("Last row: pages 11, 12, 13, 14.", {{"y1@3", -180}, {"x3@0", 180}, {"x2@0", -180}, {"x1@0", 180}}),
           step("Wrap the back cover around the pages. The coloured strip becomes the spine.",
                {{"x1@3", -90, 0}, {"sp", -90, 0}})});
  // Copies the key into its script, so a motion can name its own fold and variant; guideFlip()
  // depends on that.
  for (auto& [key, script] : m) {
    script.fold = key.first;
    script.vi = key.second;
  }
  return m;
}

}  // namespace

const FoldScript* foldScript(std::string_view foldId, int vi) {
  // Built once and not changed afterwards, so the returned pointers stay valid and a FoldMotion
  // may keep one.
  static const std::map<Key, FoldScript> scripts = build();
  auto it = scripts.find({std::string(foldId), vi});
  return it == scripts.end() ? nullptr : &it->second;
}

}  // namespace qf::foldguide
