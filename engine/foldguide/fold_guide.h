#pragma once
// The fold guide of one fold variant as the page and the command line see
// it: its steps with their captions, the folded zine leaf by leaf, and where
// every panel and the camera are at a moment of the animation.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/foldguide/flip_through.h"
#include "engine/foldguide/fold_motion.h"

namespace qf::foldguide {

struct GuideParams {
  std::string fold;
  int vi = 0;
  double aspect = 210.0 / 297;  // paper height / width
  double paperWidthMm = 297;
  double spineMm = 4;
  bool operator==(const GuideParams&) const = default;
};

// Reads {fold, vi?, aspect?, pw?, spine?}; pw defaults to 210 mm for a
// portrait proportion and 297 mm otherwise. Throws on an unknown fold or
// variant.
GuideParams guideParams(const nlohmann::json& args);

// None when the variant has no script.
std::optional<FoldMotion> guideMotion(const GuideParams& p);

// {steps: [{caption, cut, cam?}], panels: [{c, r, f0, f1, spine, front: {label, turn},
// back}], hp, tk, leaves: [{up: [{label, turn}], down}], binding, fits: [camera per step],
// flip: {labels, opensOut, fit} or null}; a camera is {centre, radius, elevation, azimuth};
// captions and labels translated.
nlohmann::json guideJson(const FoldMotion& m);

// At time t (0 … 1 over all steps): {step, u, glide (how far the camera has gone from the
// step before's fit to this step's), panels: [[x, y, z] × 4 per panel]}.
nlohmann::json guideFrame(const FoldMotion& m, double t);

// At time t, as guideFrame: {step, marks: [{tile, line, style, width}]} (see crease_marks.h).
nlohmann::json guideMarks(const FoldMotion& m, double t);

// The flip-through of a guide's folded zine.
FlipThrough guideFlip(const FoldMotion& m);

// At a flip-through position (0 … positions - 1): {panels}; null when the zine has nothing
// to turn.
nlohmann::json flipFrame(const FoldMotion& m, const FlipThrough& flip, double position);

}  // namespace qf::foldguide
