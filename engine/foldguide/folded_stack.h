#pragma once
// What a reader finds in the folded zine: its leaves from the front cover
// down, the pages on each leaf's two faces and how they are turned; and, for
// the folds that are read by opening them out, what each opening shows.
#include <string>
#include <utility>
#include <vector>

#include "engine/foldguide/fold_motion.h"

namespace qf::foldguide {

struct SeenFace {
  int panel = 0;
  bool back = false;   // the panel's back face
  std::string label;   // empty: blank paper
  int turn = 0;        // degrees clockwise as the reader sees it, 0 upright
};

struct Leaf {
  std::vector<SeenFace> up;    // its upper face, left to right
  std::vector<SeenFace> down;  // its lower face, as seen once the leaf is turned
};

enum class Binding { left, right, bottom, top };

struct FoldedStack {
  std::vector<Leaf> leaves;
  Binding binding = Binding::left;
  // Panels lying flat, top down, grouped into layers of the same height.
  std::vector<std::vector<int>> layers;
  std::vector<int> leafOfLayer;
};

// The folded zine in reading position.
FoldedStack foldedStack(const FoldMotion& motion);

// The faces a reader meets opening the zine out while holding the panel
// `held` still: the ones on top when folded, then those each opening shows
// (fold by fold when stepwise, else all at once as a map opens; openings of
// panels that do not touch each other happen together), then the back once
// it is turned over.
std::vector<std::vector<SeenFace>> openingOut(const FoldMotion& motion, int held, bool stepwise);
// Maps are opened out in one go rather than fold by fold.
bool opensAtOnce(const std::string& foldId);

// True for the folds that are read by opening them out again rather than by
// turning leaves.
bool opensOut(const std::string& foldId, int vi);

// The faces (panel, back face) that carry the pages of a variant, in reading
// order.
std::vector<std::pair<int, bool>> readingFaces(const model::Fold& fold, int vi);

// The caption of the turn-over step: what faces up and down once folded.
std::string doneCaption(const FoldMotion& motion);

}  // namespace qf::foldguide
