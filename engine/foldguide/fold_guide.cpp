/*
 * Checks the guide's arguments, builds the motion for a fold variant and describes it as JSON.
 * guideParams() feeds guideMotion(), and the motion it returns is passed to the other functions.
 * guideJson() gives what holds for the whole animation, including camera fits sampled from the
 * poses, while guideFrame() and guideMarks() describe one moment. Those two share stepAt(), so the
 * same t gives the same step and progress in both.
 */
#include "engine/foldguide/fold_guide.h"

#include <algorithm>
#include <cmath>

#include "engine/error.h"
#include "engine/foldguide/crease_marks.h"
#include "engine/foldguide/flip_through.h"
#include "engine/foldguide/folded_stack.h"
#include "engine/i18n/tx.h"

namespace qf::foldguide {
namespace {

using nlohmann::json;

// Each step's share of the time: the motion, then a hold on its result.
constexpr double kMotion = 0.78;
// The camera's share of the step; being shorter than kMotion, it lets the view settle while the
// paper is still moving.
constexpr double kGlide = 0.3;

// A missing key, a non-number and a non-finite number all give the fallback, so the clamps in
// guideParams() never meet a NaN.
double number(const json& args, const char* key, double fallback) {
  auto it = args.find(key);
  return it != args.end() && it->is_number() && std::isfinite(it->get<double>()) ? it->get<double>() : fallback;
}

json faceJson(const PanelFace& f) { return {{"label", f.label.empty() ? "" : tx(f.label)}, {"turn", f.turn}}; }

json seenJson(const std::vector<SeenFace>& faces) {
  json out = json::array();
  for (const SeenFace& s : faces) out.push_back({{"label", s.label.empty() ? "" : tx(s.label)}, {"turn", s.turn}});
  return out;
}

struct Fit {
  Vec3 centre;
  double radius = 1;
  Camera cam;
};

Fit fitOf(const Bounds& b, Camera cam) {
  Vec3 size = b.hi - b.lo;
  Fit f;
  f.centre = b.centre();
  // Half the box's diagonal, with height and depth weighted 0.85, and never below 0.9 so that
  // small paper is not enlarged without limit. A size of (4, 2, 0) gives 0.5 * sqrt(16 + 2.89) =
  // 2.17; (1, 1, 0) gives 0.66 and is raised to 0.9.
  f.radius = std::max(0.9, 0.5 * std::sqrt(size.x * size.x + 0.85 * 0.85 * (size.y * size.y + size.z * size.z)));
  f.cam = cam;
  return f;
}

// Where the camera looks during a step: the box its paper sweeps.
Fit stepFit(const FoldMotion& m, int k) {
  Bounds b;
  // Eleven poses, both ends included, because paper in mid-swing can reach outside the boxes of
  // the start and the end.
  for (int i = 0; i <= 10; ++i) {
    Bounds at = m.bounds(m.pose(k, i / 10.0));
    b.add(at.lo);
    b.add(at.hi);
  }
  const FoldStep& step = m.script().steps[static_cast<size_t>(k)];
  return fitOf(b, step.turnOver ? Camera{64, -6} : step.cam.value_or(Camera{}));
}

json vec(Vec3 v) { return json::array({v.x, v.y, v.z}); }

json fitJson(const Fit& f) {
  return {{"centre", vec(f.centre)}, {"radius", f.radius}, {"elevation", f.cam.elevation}, {"azimuth", f.cam.azimuth}};
}

}  // namespace

GuideParams guideParams(const json& args) {
  GuideParams p;
  auto fold = args.find("fold");
  p.fold = fold != args.end() && fold->is_string() ? fold->get<std::string>() : "";
  const model::Fold* f = model::findFold(p.fold);
  if (!f) throw Error(tx("unknown fold type ") + p.fold);
  double vi = number(args, "vi", 0);
  // Tested while still a double: 0.5, -1 and numbers too large for an int must be refused before
  // the cast below.
  if (vi != std::floor(vi) || vi < 0 || vi >= static_cast<double>(f->v.size()))
    throw Error(tx("unknown fold type ") + p.fold);
  p.vi = static_cast<int>(vi);
  p.aspect = std::clamp(number(args, "aspect", f->o == 'l' ? 210.0 / 297 : 297.0 / 210), 0.05, 20.0);
  // The default width follows the clamped aspect, so aspect has to be read first; an aspect of
  // exactly 1 gets 297.
  p.paperWidthMm = std::clamp(number(args, "pw", p.aspect > 1 ? 210 : 297), 10.0, 10000.0);
  p.spineMm = std::clamp(number(args, "spine", 4), 0.0, 1000.0);
  return p;
}

std::optional<FoldMotion> guideMotion(const GuideParams& p) {
  const model::Fold* f = model::findFold(p.fold);
  const FoldScript* s = f ? foldScript(p.fold, p.vi) : nullptr;
  if (!s) return std::nullopt;
  // The motion keeps a pointer to the script, which foldScript() owns for the rest of the program.
  return FoldMotion(paperModel(*f, p.vi, p.aspect, p.paperWidthMm, p.spineMm), *s);
}

json guideJson(const FoldMotion& m) {
  json steps = json::array();
  for (const FoldStep& s : m.script().steps) {
    json st = {{"caption", s.turnOver ? doneCaption(m) : tx(s.caption)}, {"cut", !s.cut.empty()}};
    steps.push_back(st);
  }
  json panels = json::array();
  for (const Panel& p : m.model().panels)
    panels.push_back({{"c", p.c},
                      {"r", p.r},
                      {"f0", p.f0},
                      {"f1", p.f1},
                      {"spine", p.spine},
                      {"front", faceJson(p.front)},
                      {"back", faceJson(p.back)}});
  FoldedStack stack = foldedStack(m);
  json leaves = json::array();
  for (const Leaf& l : stack.leaves) leaves.push_back({{"up", seenJson(l.up)}, {"down", seenJson(l.down)}});
  // Indexed by the integer value of stack.binding, so the order here must match that enum's.
  static const char* const bindings[] = {"left", "right", "bottom", "top"};
  FlipThrough flip = guideFlip(m);
  json flipJson = nullptr;
  if (flip.positions() > 0) {
    Bounds b;
    // Half positions catch leaves in mid-turn: three positions are sampled at 0, 0.5, 1, 1.5 and
    // 2. The step of 0.5 is exact in binary, so the last position is not lost to rounding.
    for (double p = 0; p <= flip.positions() - 1; p += 0.5) {
      Bounds at = m.bounds(flip.pose(p));
      b.add(at.lo);
      b.add(at.hi);
    }
    flipJson = {{"labels", flip.labels()}, {"opensOut", flip.opensOut()}, {"fit", fitJson(fitOf(b, {64, -6}))}};
  }
  json fits = json::array();
  for (int k = 0; k < m.steps(); ++k) fits.push_back(fitJson(stepFit(m, k)));
  return {{"steps", steps},
          {"panels", panels},
          {"hp", m.model().hp},
          {"tk", m.model().tk},
          {"leaves", leaves},
          {"binding", bindings[static_cast<int>(stack.binding)]},
          {"flip", flipJson},
          {"fits", fits}};
}

namespace {

json panelsJson(const FoldMotion& m, const std::vector<Rigid>& pose) {
  json panels = json::array();
  for (size_t p = 0; p < pose.size(); ++p) {
    json corners = json::array();
    // Corners are written as one flat run of x, y, z, in the model's corner order; pose[p] must
    // belong to panel p.
    for (Vec3 c : m.model().corners(static_cast<int>(p))) {
      Vec3 w = pose[p].apply(c);
      corners.push_back(w.x);
      corners.push_back(w.y);
      corners.push_back(w.z);
    }
    panels.push_back(corners);
  }
  return panels;
}

}  // namespace

namespace {

struct StepAt {
  int k = 0;
  double u = 0;      // the motion's progress
  double into = 0;   // the share of the step gone
};

// Steps get equal shares of t. With 4 steps, t = 0.6 gives at = 2.4, so k = 2, into = 0.4 and u =
// 0.4 / 0.78 = 0.51. At t = 1 the floor would be 4, one past the end; the min keeps k = 3 with
// into = 1 and u = 1.
StepAt stepAt(const FoldMotion& m, double t) {
  int n = m.steps();
  double at = std::clamp(t, 0.0, 1.0) * n;
  int k = std::min(n - 1, static_cast<int>(std::floor(at)));
  return {k, std::min(1.0, (at - k) / kMotion), at - k};
}

}  // namespace

// u is passed on linear, since pose() eases it itself; glide has no such later stage and is eased
// here.
json guideFrame(const FoldMotion& m, double t) {
  StepAt s = stepAt(m, t);
  return {{"step", s.k},
          {"u", s.u},
          {"glide", ease(std::min(1.0, s.into / kGlide))},
          {"panels", panelsJson(m, m.pose(s.k, s.u))}};
}

json guideMarks(const FoldMotion& m, double t) {
  StepAt s = stepAt(m, t);
  json marks = json::array();
  for (const TileMark& k : creaseMarks(m, s.k, s.u))
    marks.push_back({{"tile", k.tile},
                     {"line", json::array({k.x1, k.y1, k.x2, k.y2})},
                     {"style", markStyleName(k.style)},
                     {"width", k.width}});
  return {{"step", s.k}, {"marks", marks}};
}

}  // namespace qf::foldguide

namespace qf::foldguide {

// Needs a motion whose script names a fold that findFold() knows, as one from guideMotion() does.
FlipThrough guideFlip(const FoldMotion& m) { return FlipThrough(*model::findFold(m.script().fold), m.script().vi, m); }

nlohmann::json flipFrame(const FoldMotion& m, const FlipThrough& flip, double position) {
  if (flip.positions() == 0) return nullptr;
  return {{"panels", panelsJson(m, flip.pose(position))}};
}

}  // namespace qf::foldguide
