/*
 * Places a fold script's panels in space for a given step and progress. The constructor takes the
 * states around the steps, chains a base per step, and then derives the turn into reading
 * position, which needs those bases. Afterwards pose() calls blended(), which mixes two
 * neighbouring states, and kinematics() walks the hinges outward from the held panel; pose() adds
 * the turn for a turn-over step.
 */
#include "engine/foldguide/fold_motion.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <numbers>

namespace qf::foldguide {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kLift = 0.45;

double sign(double d) { return d > 0 ? 1 : (d < 0 ? -1 : 0); }

}  // namespace

// Symmetric about the middle: 0.25 gives 0.0625, 0.5 gives 0.5 and 0.75 gives 0.9375.
double ease(double q) {
  q = std::clamp(q, 0.0, 1.0);
  return q < 0.5 ? 4 * q * q * q : 1 - std::pow(-2 * q + 2, 3) / 2;
}

void Bounds::add(Vec3 p) {
  lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
  hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
}

Vec3 Bounds::centre() const { return 0.5 * (lo + hi); }

FrontFace frontFace(const PaperModel& m) {
  // Labels are the outer loop, so a "Front" on the last panel wins over a "1" on the first.
  for (const char* label : {"Front", "Cover", "Cover L", "Cover R", "1"})
    for (size_t p = 0; p < m.panels.size(); ++p) {
      const Panel& panel = m.panels[p];
      if (panel.spine) continue;
      if (panel.front.label == label) return {static_cast<int>(p), false};
      if (panel.back.label == label) return {static_cast<int>(p), true};
    }
  return {};
}

FoldMotion::FoldMotion(PaperModel model, const FoldScript& script)
    : m_(std::move(model)), script_(&script), states_(foldStates(m_, script)) {
  base_.push_back(Rigid{});
  for (int k = 1; k < steps(); ++k) {
    const FoldState& s = states_[static_cast<size_t>(k)];
    int next = states_[static_cast<size_t>(k) + 1].root;
    // kinematics() leaves the held panel at the identity, so changing it would make the paper
    // jump. Multiplying by the new panel's place, as seen from the old one, cancels that; with the
    // same panel held the factor is the identity.
    base_.push_back(base_.back() * kinematics(s, s.root)[static_cast<size_t>(next)]);
  }
  int last = steps() - 1;
  // blended() and not pose(), because pose() would already use pivot_ and reading_, which are set
  // below.
  std::vector<Rigid> folded = blended(last, 0);
  pivot_ = bounds(folded).centre();
  FrontFace front = frontFace(m_);
  if (front.panel >= 0) {
    const Rigid& w = folded[static_cast<size_t>(front.panel)];
    const Panel& p = m_.panels[static_cast<size_t>(front.panel)];
    Vec3 d = w.turn({0, 0, front.back ? -1.0 : 1.0});
    int turn = front.back ? p.back.turn : p.front.turn;
    Vec3 up = w.turn({0, turn % 360 == 180 ? -1.0 : 1.0, 0});
    // Squares the label's up direction with d; x, y and d as rows then form the rotation that
    // takes d to +z and y to +y.
    Vec3 y = normalised(up - dot(up, d) * d);
    Vec3 x = cross(y, d);
    reading_.r = {x.x, x.y, x.z, y.x, y.y, y.z, d.x, d.y, d.z};
  }
}

Rigid FoldMotion::hingeTransform(int hinge, double angle, double offset, Vec3 slide, bool slid) const {
  const Hinge& h = m_.hinges[static_cast<size_t>(hinge)];
  double e = sign(angle) * std::min(std::abs(angle), 180.0) * kPi / 180;
  // The axis sits half the offset above the sheet for a valley and below it for a mountain. With
  // an offset of 0.06, a 180 degree valley turns about z = 0.03 and lands the panel at z = 0.06,
  // leaving room for the paper between.
  Vec3 point = h.point + Vec3{0, 0, sign(angle) * offset / 2};
  Rigid t = rotationAbout(point, h.dir, e);
  return slid ? t * translation(slide) : t;
}

std::vector<Rigid> FoldMotion::kinematics(const FoldState& s, int root) const {
  std::vector<Rigid> out(m_.panels.size());
  std::vector<bool> seen(m_.panels.size(), false);
  std::deque<int> queue{root};
  seen[static_cast<size_t>(root)] = true;
  while (!queue.empty()) {
    int p = queue.front();
    queue.pop_front();
    for (size_t k = 0; k < m_.hinges.size(); ++k) {
      if (!live(m_, s, static_cast<int>(k))) continue;
      const Hinge& h = m_.hinges[k];
      const HingeState& hs = s.h[k];
      int other = h.a == p ? h.b : (h.b == p ? h.a : -1);
      // The first path to reach a panel places it; where hinges form a ring, the one that closes
      // it is passed over.
      if (other < 0 || seen[static_cast<size_t>(other)]) continue;
      Rigid t = hingeTransform(static_cast<int>(k), hs.angle, hs.offset, hs.slide, hs.slid);
      // The transform places b relative to a, so it is inverted when the walk crosses from b to a.
      out[static_cast<size_t>(other)] = out[static_cast<size_t>(p)] * (h.a == p ? t : t.inverse());
      seen[static_cast<size_t>(other)] = true;
      queue.push_back(other);
    }
  }
  return out;
}

std::vector<Rigid> FoldMotion::blended(int k, double u) const {
  const FoldState& a = states_[static_cast<size_t>(k)];
  const FoldState& b = states_[static_cast<size_t>(k) + 1];
  double e = ease(u);
  // Whatever is not blended below keeps its old value until the step is complete.
  FoldState s = u >= 1 ? b : a;
  bool slides = script_->steps[static_cast<size_t>(k)].slide.has_value();
  for (size_t i = 0; i < s.h.size(); ++i) {
    const HingeState &ha = a.h[i], &hb = b.h[i];
    s.h[i].angle = ha.angle + (hb.angle - ha.angle) * e;
    s.h[i].offset = ha.offset + (hb.offset - ha.offset) * e;
    s.h[i].slide = ha.slide + e * (hb.slide - ha.slide);
    s.h[i].slid = ha.slid || hb.slid;
    // A sliding strip rises and comes down again: the sine is 0 at both ends and lifts it by kLift
    // half way. It applies just where x or y changes.
    if (slides && hb.slid && !(ha.slide.x == hb.slide.x && ha.slide.y == hb.slide.y))
      s.h[i].slide.z = std::sin(kPi * e) * kLift;
  }
  std::vector<Rigid> pose = kinematics(s, b.root);
  for (Rigid& r : pose) r = base_[static_cast<size_t>(k)] * r;
  return pose;
}

std::vector<Rigid> FoldMotion::pose(int k, double u) const {
  k = std::clamp(k, 0, steps() - 1);
  std::vector<Rigid> p = blended(k, u);
  if (!states_[static_cast<size_t>(k) + 1].turnOver) return p;
  double e = ease(u);
  AxisAngle aa = axisAngle(reading_);
  // Read from the right: move the pivot to the origin, spin about y, make the reading turn, move
  // back. The spin is a full circle, so at e = 1 it cancels out and leaves exactly reading_.
  Rigid turn = translation(pivot_) * rotation(aa.axis, aa.angle * e) * rotation({0, 1, 0}, 2 * kPi * e) *
               translation(-1.0 * pivot_);
  for (Rigid& r : p) r = turn * r;
  return p;
}

std::vector<Rigid> FoldMotion::readingPose() const { return pose(steps() - 1, 1); }

Bounds FoldMotion::bounds(const std::vector<Rigid>& pose) const {
  Bounds b;
  for (size_t p = 0; p < pose.size(); ++p)
    for (Vec3 c : m_.corners(static_cast<int>(p))) b.add(pose[p].apply(c));
  return b;
}

}  // namespace qf::foldguide
