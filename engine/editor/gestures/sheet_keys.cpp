// The sheet's keys. The page sends them only when no dialog is open and the
// focus is not in a text field.
#include "engine/editor/gestures/frame_ops.h"
#include "engine/editor/gestures/text_ops.h"
#include "engine/editor/gestures/tool_states.h"
#include "engine/editor/panel/font_menu.h"

namespace qf::editor::gestures {

namespace {

bool noModifier(const SheetEvent& ev) { return !ev.shift && !ev.alt && !ev.ctrl && !ev.meta; }

void nudge(EditorState& ed, const Place& p, double dx, double dy, Effects& fx) {
  Moving m;
  m.photo = ed.work.sel.isPart();
  if (m.photo) {
    const model::Frame* part = selectedPart(p, ed.work.sel);
    if (!part || part->id.empty()) return;
    m.rawX = part->x;
    m.rawY = part->y;
  } else {
    const model::Text& t = p.sideRef().texts[static_cast<size_t>(ed.work.sel.text)];
    m.rawX = t.x;
    m.rawY = t.y;
  }
  moveBy(ed, p, m, dx * p.k, dy * p.k, true);
  ed.work.snapV = ed.work.snapH = false;
  fx.changed = fx.redraw = fx.panel = true;
}

}  // namespace

void key(EditorState& ed, const SheetEvent& ev, const ToolContext& cx, Effects& fx) {
  SheetWork& w = ed.work;
  const std::string& k = ev.key;
  if (k == " ") {
    bool down = ev.type == "key";
    if (down != w.spaceHeld) fx.pan = down ? "start" : "stop";
    w.spaceHeld = down;
    return;
  }
  if (ev.type != "key") return;
  Place p = currentPlace(ed, ev);
  // Command keys are the menus' (undo and redo are the "undo" and "redo" actions).
  if (ev.meta || ev.ctrl) return;
  if (k == "Escape") {
    if (auto* c = std::get_if<Carrying>(&w.state)) {
      Carrying copy = *c;
      w.state = Idle{};
      carryCancel(ed, copy, fx);
    }
    return;
  }
  if (k == "f" || k == "F") {
    if (noModifier(ev)) fx.turnView = true;
    return;
  }
  if (!p.sheet) return;
  if (k == "Delete" || k == "Backspace") {
    if (deleteText(ed) || clearPart(ed)) fx.changed = fx.redraw = fx.panel = true;
    return;
  }
  if ((k == "t" || k == "T") && noModifier(ev)) {
    // The page adds it as "+ Text" does: it knows the page's colours the ink is chosen by.
    const model::Frame* part = selectedPart(p, w.sel);
    if (part && !part->id.empty()) fx.addText = true;
    return;
  }
  double dx = k == "ArrowLeft" ? -1 : k == "ArrowRight" ? 1 : 0;
  double dy = k == "ArrowUp" ? -1 : k == "ArrowDown" ? 1 : 0;
  if (dx == 0 && dy == 0) return;
  if (w.sel.empty()) {
    double step = ev.shift ? 400 : 40;
    fx.scrollX = dx * step;
    fx.scrollY = dy * step;
    return;
  }
  if (w.sel.isText() && dy != 0 && !ev.shift && !cx.fonts.empty()) {
    // ↑ and ↓ on a text step through the type faces.
    std::string face = stepTextFace(ed, cx.fonts, dy > 0 ? 1 : -1);
    if (face.empty()) return;
    fx.toast = panel::faceLabel(face);
    fx.changed = fx.redraw = fx.panel = true;
    return;
  }
  if (!p.valid()) return;
  double step = ev.shift ? 10 : 1;
  // Screen directions: on a view turned 180° the sheet runs the other way.
  double sign = ev.turned ? -1 : 1;
  nudge(ed, p, dx * step * sign, dy * step * sign, fx);
}

}  // namespace qf::editor::gestures
