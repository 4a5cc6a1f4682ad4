// Wheel and pinch: zoom the selected photo inside its frame, or zoom or
// scroll the view (which the page does).
#include <algorithm>
#include <cmath>

#include "engine/editor/gestures/tool_states.h"
#include "engine/model/split_frames.h"

namespace qf::editor::gestures {

namespace {

bool overSelectedPhoto(const EditorState& ed, const Place& p, const SheetEvent& ev) {
  if (!ed.work.sel.isPart()) return false;
  const model::Frame* part = selectedPart(p, ed.work.sel);
  if (!part || part->id.empty()) return false;
  model::Rect r = model::frP(*p.sheet, p.side, ed.work.sel.panel, p.W, p.H, ed.work.sel.path);
  return ev.x >= r.x && ev.x <= r.right() && ev.y >= r.y && ev.y <= r.bottom();
}

}  // namespace

bool photoZoom(EditorState& ed, const Place& p, double factor) {
  model::Frame* part = selectedPart(p, ed.work.sel);
  if (!part || part->id.empty() || !(factor > 0)) return false;
  part->z = std::clamp(part->z * factor, 0.1, 20.0);
  protect(ed, p, ed.work.sel.panel, ed.work.sel.path);
  ed.work.active = true;
  return true;
}

void wheel(EditorState& ed, const SheetEvent& ev, Effects& fx) {
  if (ed.work.pinching) return;
  Place p = currentPlace(ed, ev);
  double factor = ev.ctrl ? std::exp(-ev.dy * 0.02) : std::exp(-ev.dy * 0.004);
  bool photo = p.valid() && ((ev.ctrl && overSelectedPhoto(ed, p, ev)) || ev.alt);
  if (photo && photoZoom(ed, p, factor)) {
    fx.redraw = fx.changed = fx.panel = true;
    return;
  }
  if (ev.ctrl || ev.meta) {
    fx.zoomView = factor;
    return;
  }
  fx.scrollX = ev.dx;
  fx.scrollY = ev.dy;
}

// Gesture events carry the scale since the pinch began.
void pinch(EditorState& ed, const SheetEvent& ev, Effects& fx) {
  SheetWork& w = ed.work;
  Place p = currentPlace(ed, ev);
  if (ev.phase == "begin") {
    w.pinching = true;
    w.pinchScale = 1;
    w.pinchOnPhoto = p.valid() && (overSelectedPhoto(ed, p, ev) || ev.alt);
    return;
  }
  if (!w.pinching) return;
  double scale = ev.scale > 0 ? ev.scale : 1;
  double factor = scale / w.pinchScale;
  w.pinchScale = scale;
  if (ev.phase == "end") w.pinching = false;
  if (w.pinchOnPhoto && p.valid() && photoZoom(ed, p, factor)) {
    fx.redraw = fx.changed = fx.panel = true;
    return;
  }
  fx.zoomView = factor;
}

namespace {

// A point in the selected part's own units: fractions of its width and
// height from its centre, turned back by the panel's turn.
Point partUnits(const Place& p, const Selection& sel, double x, double y) {
  model::Rect r = model::frP(*p.sheet, p.side, sel.panel, p.W, p.H, sel.path);
  Point d = turn(x - (r.x + r.w / 2), y - (r.y + r.h / 2), -model::panelTurn(*p.sheet, p.side, sel.panel));
  return {r.w > 0 ? d.x / r.w : 0, r.h > 0 ? d.y / r.h : 0};
}

}  // namespace

// Two fingers: over the selected photo they zoom it and move it at once, so
// the spot under the fingers' midpoint stays under it; elsewhere the view.
void touch(EditorState& ed, const SheetEvent& ev, Effects& fx) {
  SheetWork& w = ed.work;
  Place p = currentPlace(ed, ev);
  double mx = (ev.x + ev.x2) / 2, my = (ev.y + ev.y2) / 2;
  double distance = std::hypot(ev.x2 - ev.x, ev.y2 - ev.y);
  if (ev.phase == "begin") {
    TouchPinch t;
    t.startDistance = std::max(1.0, distance);
    SheetEvent mid = ev;
    mid.x = mx;
    mid.y = my;
    t.onPhoto = p.valid() && overSelectedPhoto(ed, p, mid);
    if (t.onPhoto) {
      const model::Frame* part = selectedPart(p, w.sel);
      t.start = {part->x, part->y, part->z, part->r};
      Point m0 = partUnits(p, w.sel, mx, my);
      t.m0x = m0.x;
      t.m0y = m0.y;
    }
    w.touch = t;
    return;
  }
  if (!w.touch) return;
  TouchPinch& t = *w.touch;
  double factor = std::max(distance, 1.0) / t.startDistance;
  model::Frame* part = t.onPhoto && p.valid() ? selectedPart(p, w.sel) : nullptr;
  if (part && !part->id.empty()) {
    part->z = std::clamp(t.start.z * factor, 0.1, 20.0);
    double q = part->z / t.start.z;
    Point m1 = partUnits(p, w.sel, mx, my);
    part->x = m1.x - (t.m0x - t.start.x) * q;
    part->y = m1.y - (t.m0y - t.start.y) * q;
    protect(ed, p, w.sel.panel, w.sel.path);
    w.active = true;
    fx.redraw = fx.changed = fx.panel = true;
  } else {
    fx.zoomView = factor / t.lastFactor;
  }
  t.lastFactor = factor;
  if (ev.phase == "end") w.touch.reset();
}

}  // namespace qf::editor::gestures
