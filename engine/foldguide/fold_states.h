#pragma once
// The paper at each step boundary of a fold script: every hinge's angle, its
// layer offset and slide, and which hinges are cut.
#include <vector>

#include "engine/foldguide/fold_script.h"
#include "engine/foldguide/paper_model.h"

namespace qf::foldguide {

struct HingeState {
  double angle = 0;   // degrees
  double offset = 0;  // paper thicknesses × TK between the folded halves
  Vec3 slide;         // panel units; the hinge exists only once slid
  bool slid = false;
  bool cut = false;
};

struct FoldState {
  std::vector<HingeState> h;  // one per hinge of the model
  int root = 0;
  bool turnOver = false;
};

// steps + 1 states: the flat sheet, then the state after each step.
std::vector<FoldState> foldStates(const PaperModel& m, const FoldScript& s);

// A hinge that joins its panels in that state: not cut, and for `j` slid.
bool live(const PaperModel& m, const FoldState& s, int hinge);

}  // namespace qf::foldguide
