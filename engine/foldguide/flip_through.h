#pragma once
// Reading the folded zine on screen: turning its leaves one by one about the
// binding, or, for the folds that open out, undoing the folds one by one.
#include <string>
#include <vector>

#include "engine/foldguide/folded_stack.h"

namespace qf::foldguide {

class FlipThrough {
 public:
  FlipThrough(const model::Fold& fold, int vi, const FoldMotion& m);

  // No positions: this zine has nothing to turn.
  int positions() const { return static_cast<int>(labels_.size()); }
  const std::vector<std::string>& labels() const { return labels_; }
  bool opensOut() const { return opens_; }
  // Every panel at a position between 0 and positions() - 1.
  std::vector<Rigid> pose(double position) const;

 private:
  const FoldMotion* m_;
  bool opens_ = false;
  std::vector<Rigid> reading_;
  std::vector<std::string> labels_;
  // Leaves: each panel's leaf and the axis they turn about.
  std::vector<int> leafOf_;
  Vec3 axisPoint_, axisDir_;
  // Openings: the states from folded to flat, held by one panel.
  std::vector<FoldState> states_;
  int held_ = 0;
  Rigid heldAt_;
  bool turnOver_ = false;
  Vec3 centre_;
};

}  // namespace qf::foldguide
