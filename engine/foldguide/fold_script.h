#pragma once
// How each fold of the catalogue is folded, step by step: which creases fold
// by how much, which lines are cut, what slides, which panel is held still.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/model/folds.h"

namespace qf::foldguide {

struct Crease {
  std::string sel;  // hinge selector (see PaperModel::select)
  double deg = 0;   // +180 valley (toward the printed front), -180 mountain
  double layers = 1;  // paper thicknesses between the two panels once folded
};

struct Slide {
  std::string hinge;
  double x = 0, y = 0;  // panel widths and panel heights
};

struct Camera {
  double elevation = 56, azimuth = -16;  // degrees
};

struct FoldStep {
  std::string caption;  // English; the turn-over step's is made from the folded stack
  std::vector<Crease> f;
  bool unfold = false;
  std::vector<model::Cut> cut;
  std::optional<Slide> slide;
  int root = -1;  // the panel held still from this step on, -1 to keep it
  std::optional<Camera> cam;
  bool turnOver = false;
};

struct FoldScript {
  std::string fold;
  int vi = 0;
  int root = 0;
  // Framed: the flat sheet first, the turn into reading position last.
  std::vector<FoldStep> steps;
};

// nullptr for a variant that has no script.
const FoldScript* foldScript(std::string_view foldId, int vi);

}  // namespace qf::foldguide
