#pragma once
// The fold guide of one fold variant as the page and the command line see
// it: its steps with their captions, the folded zine leaf by leaf, and where
// every panel and the camera are at a moment of the animation.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/foldguide/fold_motion.h"

namespace qf::foldguide {

struct GuideParams {
  std::string fold;
  int vi = 0;
  double aspect = 210.0 / 297;  // paper height / width
  double paperWidthMm = 297;
  double spineMm = 4;
};

// Reads {fold, vi?, aspect?, pw?, spine?}; pw defaults to 210 mm for a
// portrait proportion and 297 mm otherwise. Throws on an unknown fold or
// variant.
GuideParams guideParams(const nlohmann::json& args);

// None when the variant has no script.
std::optional<FoldMotion> guideMotion(const GuideParams& p);

// {steps: [{caption, cut, cam?}], panels: [{c, r, f0, f1, spine, front: {label, turn},
// back}], hp, tk, leaves: [{up: [{label, turn}], down}], binding, flip: {labels, opensOut}
// or null}; captions and labels translated.
nlohmann::json guideJson(const FoldMotion& m);

// At time t (0 … 1 over all steps): {step, u, panels: [[x, y, z] × 4 per panel],
// camera: {centre, radius, elevation, azimuth}}.
nlohmann::json guideFrame(const FoldMotion& m, double t);

// At a flip-through position (0 … positions - 1): {panels, camera}; null when the zine has
// nothing to turn.
nlohmann::json flipFrame(const FoldMotion& m, double position);

}  // namespace qf::foldguide
