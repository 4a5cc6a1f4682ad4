// The right-click menu of a frame: it selects the part under the pointer
// first, and opens only inside a frame rectangle.
#include "engine/editor/gestures/frame_ops.h"
#include "engine/editor/gestures/tool_states.h"
#include "engine/model/split_frames.h"

namespace qf::editor::gestures {

void openFrameMenu(EditorState& ed, const SheetEvent& ev, Effects& fx) {
  Place p = currentPlace(ed, ev);
  if (!p.valid()) return;
  int panel = model::cellAt(model::sheetVariant(*p.sheet), p.W, p.H, ev.x, ev.y);
  model::Rect r = model::frameRect(*p.sheet, p.side, panel, p.W, p.H);
  if (ev.x < r.x || ev.x > r.right() || ev.y < r.y || ev.y > r.bottom()) return;
  ed.work.sel = {};
  ed.work.sel.panel = panel;
  ed.work.sel.path = model::frHit(*p.sheet, p.side, panel, p.W, p.H, ev.x, ev.y);
  ed.work.state = Idle{};
  fx.menu = {{"x", ev.x}, {"y", ev.y}, {"items", frameMenu(ed)}};
  fx.redraw = fx.panel = true;
}

}  // namespace qf::editor::gestures
