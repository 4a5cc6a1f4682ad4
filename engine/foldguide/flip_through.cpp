/*
 * Places a folded sheet's panels for a position along a flip-through and names the whole-number
 * stops in `labels_`. The constructor picks one of two ways: a sheet that opens out goes back
 * through its fold states, while a booklet turns leaf after leaf about its bound edge. `pose` then
 * blends between the stops without changing the object. The motion passed in is kept by pointer,
 * so it must outlive this object.
 */
#include "engine/foldguide/flip_through.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/i18n/tx.h"

namespace qf::foldguide {
namespace {

std::string joined(const std::vector<SeenFace>& faces) {
  std::string s;
  for (const SeenFace& f : faces) {
    if (f.label.empty()) continue;
    s += (s.empty() ? "" : ", ") + tx(f.label);
  }
  return s.empty() ? tx("blank") : s;
}

}  // namespace

FlipThrough::FlipThrough(const model::Fold& f, int vi, const FoldMotion& m)
    : m_(&m), opens_(foldguide::opensOut(f.id, vi)), reading_(m.readingPose()) {
  if (opens_) {
    bool stepwise = !opensAtOnce(f.id);
    held_ = stepwise ? readingFaces(f, vi).back().first : frontFace(m.model()).panel;
    int last = m.steps() - 1;
    heldAt_ = reading_[static_cast<size_t>(held_)];
    states_.push_back(m.states()[static_cast<size_t>(last)]);
    // Walks the script backwards, so `states_` runs from folded to open. Steps with an empty `f`
    // add no stop: three that count give four states, labelled Folded, 1 of 3, 2 of 3 and Opened
    // out flat.
    for (int k = last - 1; k >= 1; --k)
      if (!m.script().steps[static_cast<size_t>(k)].f.empty()) states_.push_back(m.states()[static_cast<size_t>(k)]);
    int folds = static_cast<int>(states_.size()) - 1;
    labels_.push_back(tx("Folded"));
    for (int k = 1; k < folds; ++k) labels_.push_back(tx("{0} of {1} folds opened", {std::to_string(k), std::to_string(folds)}));
    labels_.push_back(tx("Opened out flat"));
    std::vector<Rigid> flat = pose(folds);
    int down = 0;
    // Counts the panels whose +z side faces down once flat; only a strict majority, say 5 of 8,
    // adds the turn over.
    for (const Rigid& r : flat) down += r.turn({0, 0, 1}).z < 0 ? 1 : 0;
    centre_ = m.bounds(flat).centre();
    if (2 * down > static_cast<int>(flat.size())) {
      turnOver_ = true;
      labels_.push_back(tx("Turned over"));
    }
    return;
  }
  FoldedStack stack = foldedStack(m);
  if (stack.layers.size() < 2 || stack.leaves.size() < 2) return;
  leafOf_.assign(reading_.size(), -1);
  for (size_t k = 0; k < stack.layers.size(); ++k)
    for (int p : stack.layers[k]) leafOf_[static_cast<size_t>(p)] = stack.leafOfLayer[k];
  const FoldState& folded = m.states()[static_cast<size_t>(m.steps()) - 1];
  // Panels outside the stack's layers take the leaf of a neighbour across a live hinge. Passes
  // repeat because that neighbour may get its own leaf later; panels still without one join the
  // last leaf.
  for (int pass = 0; pass < 4; ++pass)
    for (size_t k = 0; k < m.model().hinges.size(); ++k) {
      if (!live(m.model(), folded, static_cast<int>(k))) continue;
      const Hinge& h = m.model().hinges[k];
      for (auto [from, to] : {std::pair{h.a, h.b}, std::pair{h.b, h.a}})
        if (leafOf_[static_cast<size_t>(to)] < 0 && leafOf_[static_cast<size_t>(from)] >= 0)
          leafOf_[static_cast<size_t>(to)] = leafOf_[static_cast<size_t>(from)];
    }
  int lastLeaf = static_cast<int>(stack.leaves.size()) - 1;
  for (int& l : leafOf_)
    if (l < 0) l = lastLeaf;
  Bounds b = m.bounds(reading_);
  switch (stack.binding) {
    // Opposite edges get opposite directions, so leaves swing to the same side of the stack
    // whichever edge is bound.
    case Binding::left: axisPoint_ = {b.lo.x, 0, b.hi.z}, axisDir_ = {0, -1, 0}; break;
    case Binding::right: axisPoint_ = {b.hi.x, 0, b.hi.z}, axisDir_ = {0, 1, 0}; break;
    case Binding::bottom: axisPoint_ = {0, b.lo.y, b.hi.z}, axisDir_ = {1, 0, 0}; break;
    case Binding::top: axisPoint_ = {0, b.hi.y, b.hi.z}, axisDir_ = {-1, 0, 0}; break;
  }
  labels_.push_back(tx("Cover: {0}", {joined(stack.leaves.front().up)}));
  for (size_t k = 1; k < stack.leaves.size(); ++k)
    labels_.push_back(tx("Open at {0} and {1}", {joined(stack.leaves[k - 1].down), joined(stack.leaves[k].up)}));
  labels_.push_back(tx("Back: {0}", {joined(stack.leaves.back().down)}));
}

std::vector<Rigid> FlipThrough::pose(double position) const {
  if (opens_) {
    int folds = static_cast<int>(states_.size()) - 1;
    double at = std::clamp(position, 0.0, static_cast<double>(folds));
    // The cap keeps `k + 1` in range at the end: with three folds, position 1.5 blends states 1
    // and 2, and position 3 gives k = 2 with e = ease(1).
    int k = std::min(folds - 1, static_cast<int>(std::floor(at)));
    double e = ease(at - k);
    FoldState s = states_[static_cast<size_t>(k)];
    const FoldState& next = states_[static_cast<size_t>(k) + 1];
    for (size_t i = 0; i < s.h.size(); ++i) {
      s.h[i].angle += (next.h[i].angle - s.h[i].angle) * e;
      s.h[i].offset += (next.h[i].offset - s.h[i].offset) * e;
    }
    std::vector<Rigid> p = m_->kinematics(s, held_);
    for (Rigid& r : p) r = heldAt_ * r;
    if (turnOver_ && position > folds) {
      Rigid turn = rotationAbout(centre_, {0, 1, 0}, std::numbers::pi * ease(std::min(1.0, position - folds)));
      for (Rigid& r : p) r = turn * r;
    }
    return p;
  }
  std::vector<Rigid> p = reading_;
  for (size_t i = 0; i < p.size(); ++i) {
    // At position 1.5, leaf 0 has ease(1) of its half turn, leaf 1 has ease(0.5) and leaf 2 has
    // ease(0).
    double turned = ease(std::clamp(position - leafOf_[i], 0.0, 1.0));
    if (turned > 0) p[i] = rotationAbout(axisPoint_, axisDir_, std::numbers::pi * turned) * p[i];
  }
  return p;
}

}  // namespace qf::foldguide
