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

}  // namespace qf::editor::gestures
