/*
 * Replays a fold script on one running state and stores a copy at each step boundary, so the state
 * at index k is the paper before step k and also after step k - 1. Angles, slides and cuts carry
 * over from copy to copy until a later step changes them.
 */
#include "engine/foldguide/fold_states.h"

#include <algorithm>
#include <cmath>

namespace qf::foldguide {

std::vector<FoldState> foldStates(const PaperModel& m, const FoldScript& s) {
  std::vector<FoldState> out;
  FoldState st;
  st.h.assign(m.hinges.size(), {});
  st.root = s.root;
  out.push_back(st);
  for (const FoldStep& step : s.steps) {
    // A negative root in a step keeps the panel held so far.
    if (step.root >= 0) st.root = step.root;
    st.turnOver = step.turnOver;
    // Flattening comes before the step's own creases, so one step can open the sheet and fold it
    // anew. Slides and cuts stay as they are.
    if (step.unfold)
      for (HingeState& h : st.h) h.angle = h.offset = 0;
    for (const Crease& c : step.f)
      for (int k : m.select(c.sel)) {
        HingeState& h = st.h[static_cast<size_t>(k)];
        h.angle = std::clamp(c.deg, -180.0, 180.0);
        h.offset = c.layers * m.tk;
      }
    if (step.slide) {
      int k = m.hingeIndex(step.slide->hinge);
      if (k >= 0) {
        HingeState& h = st.h[static_cast<size_t>(k)];
        h.slide = {step.slide->x, step.slide->y * m.hp, 0};
        h.slid = true;
      }
    }
    for (const model::Cut& cut : step.cut)
      for (int k : m.cutHinges(cut)) st.h[static_cast<size_t>(k)].cut = true;
    out.push_back(st);
  }
  return out;
}

bool live(const PaperModel& m, const FoldState& s, int hinge) {
  const HingeState& h = s.h[static_cast<size_t>(hinge)];
  if (h.cut) return false;
  return m.hinges[static_cast<size_t>(hinge)].key != "j" || h.slid;
}

}  // namespace qf::foldguide
