// Momentum: a fast release lets the selection (or the view) glide on and
// slow down. The page sends a "frame" event each display frame while the
// answer asks for drift.
#include <algorithm>
#include <cmath>

#include "engine/editor/gestures/tool_states.h"

namespace qf::editor::gestures {

namespace {
constexpr double recentMs = 70, startSpeed = 0.7, stopSpeed = 0.03;
}

void releaseMove(EditorState& ed, const SheetEvent& ev, Moving m, Effects& fx) {
  SheetWork& w = ed.work;
  if (ev.time - m.lastTime < recentMs && std::hypot(m.vx, m.vy) > startSpeed) {
    m.vx = std::clamp(m.vx, -2.2, 2.2);
    m.vy = std::clamp(m.vy, -2.2, 2.2);
    w.state = Drifting{m, false, 70, ev.time};
    fx.drift = true;
    return;
  }
  w.snapV = w.snapH = false;
}

void driftFrame(EditorState& ed, const SheetEvent& ev, Effects& fx) {
  SheetWork& w = ed.work;
  auto* d = std::get_if<Drifting>(&w.state);
  if (!d) return;
  if (!d->view && w.sel.empty()) {
    w.state = Idle{};
    return;
  }
  double dt = std::clamp(ev.time - d->lastTime, 1.0, 32.0);
  d->lastTime = ev.time;
  double keep = std::exp(-dt / d->tau);
  double mx = d->move.vx * d->tau * (1 - keep), my = d->move.vy * d->tau * (1 - keep);
  d->move.vx *= keep;
  d->move.vy *= keep;
  bool done = std::hypot(d->move.vx, d->move.vy) < stopSpeed;
  if (d->view) {
    fx.scrollX = -mx;
    fx.scrollY = -my;
  } else {
    Place p = currentPlace(ed, ev);
    if (p.valid()) {
      moveBy(ed, p, d->move, mx * p.k, my * p.k, ev.shift);
      fx.redraw = fx.changed = true;
    }
  }
  if (done) {
    w.state = Idle{};
    w.snapV = w.snapH = false;
    fx.redraw = true;
  } else {
    fx.drift = true;
  }
}

}  // namespace qf::editor::gestures
