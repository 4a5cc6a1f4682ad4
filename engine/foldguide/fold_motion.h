#pragma once
// The fold guide's motion: where every panel is at any moment of a fold
// script, from its hinges (forward kinematics from the held panel), with the
// paper kept still when the held panel changes, and the final turn of the
// folded zine into reading position.
#include <vector>

#include "engine/foldguide/fold_states.h"

namespace qf::foldguide {

// The cubic ease in-out every motion follows.
double ease(double q);

struct Bounds {
  Vec3 lo{1e9, 1e9, 1e9}, hi{-1e9, -1e9, -1e9};
  void add(Vec3 p);
  Vec3 centre() const;
};

class FoldMotion {
 public:
  FoldMotion(PaperModel model, const FoldScript& script);

  const PaperModel& model() const { return m_; }
  const FoldScript& script() const { return *script_; }
  const std::vector<FoldState>& states() const { return states_; }
  int steps() const { return static_cast<int>(script_->steps.size()); }

  // Every panel's place during step k at eased progress u (0 … 1).
  std::vector<Rigid> pose(int k, double u) const;
  // Every panel's place in a state held by `root`, before any base.
  std::vector<Rigid> kinematics(const FoldState& s, int root) const;
  // The folded zine (the start of the last step) as the reader holds it:
  // front cover towards +z, upright.
  std::vector<Rigid> readingPose() const;
  // The turn from the folded zine's place into reading position, about
  // `pivot`.
  const Rigid& readingTurn() const { return reading_; }
  Vec3 pivot() const { return pivot_; }
  Bounds bounds(const std::vector<Rigid>& pose) const;

 private:
  Rigid hingeTransform(int hinge, double angle, double offset, Vec3 slide, bool slid) const;
  std::vector<Rigid> blended(int k, double u) const;

  PaperModel m_;
  const FoldScript* script_;
  std::vector<FoldState> states_;
  std::vector<Rigid> base_;  // per step
  Rigid reading_;
  Vec3 pivot_;
};

// The first panel the reader holds as the front: its label Front, Cover,
// Cover L, Cover R or 1 (in that order), front face before back face.
struct FrontFace {
  int panel = -1;
  bool back = false;
};
FrontFace frontFace(const PaperModel& m);

}  // namespace qf::foldguide
