// Carrying a photo out of a frame or from Pictures onto a frame, with the
// drop target and split preview shown on the way. Pointer-driven: the
// system's drag and drop would hand the picture over as a new file.
#include <cmath>

#include "engine/editor/gestures/tool_states.h"
#include "engine/model/split_frames.h"
#include "engine/pictures/pictures_list.h"

namespace qf::editor::gestures {

namespace {

void clearTarget(Carrying& c) {
  c.panel = -1;
  c.path.clear();
  c.edge = 0;
}

}  // namespace

void startCarry(EditorState& ed, const std::string& id, std::optional<CarrySource> from, Effects& fx) {
  Carrying c;
  c.id = id;
  c.from = std::move(from);
  ed.work.state = c;
  fx.cursor = "grabbing";
  fx.redraw = true;
}

void carryMove(EditorState& ed, const SheetEvent& ev, Carrying& c, Effects& fx) {
  fx.cursor = "grabbing";
  fx.redraw = true;
  c.overJoin = ev.over == "join";
  clearTarget(c);
  if (ev.over != "sheet") return;
  model::Zine* z = ed.currentZine();
  if (!z) return;
  // The sheet under the pointer becomes current; the carry goes on, and the
  // selection, which lay on the other sheet, is let go.
  if (ev.sheet >= 0 && ev.sheet < static_cast<int>(z->sheets.size()) && ev.sheet != z->sa) {
    z->sa = ev.sheet;
    ed.work.sel = {};
    ed.work.hoverLine.reset();
    fx.panel = true;
  }
  Place p = currentPlace(ed, ev);
  if (!p.valid() || ev.x < 0 || ev.y < 0 || ev.x > p.W || ev.y > p.H) return;
  model::DropPlace d = model::dropAt(*p.sheet, p.side, p.W, p.H, ev.x, ev.y);
  if (c.from && c.from->sheet == p.sheetIndex && c.from->side == p.side && c.from->panel == d.panel &&
      c.from->path == d.path)
    return;
  c.panel = d.panel;
  c.path = d.path;
  c.edge = d.edge;
}

void carryCancel(EditorState& ed, const Carrying& c, Effects& fx) {
  fx.redraw = true;
  model::Zine* z = ed.currentZine();
  if (!c.from || !z) return;
  if (c.from->sheet == z->sa && c.from->side == z->sheets[static_cast<size_t>(z->sa)].shownSide) {
    ed.work.sel = {};
    ed.work.sel.panel = c.from->panel;
    ed.work.sel.path = c.from->path;
    fx.panel = true;
  }
}

void carryDrop(EditorState& ed, const SheetEvent& ev, Carrying c, Effects& fx) {
  carryMove(ed, ev, c, fx);
  fx.cursor.clear();
  Place p = currentPlace(ed, ev);
  // Across two pages belongs to the link between pages; without a target
  // nothing changes.
  if (!p.valid() || c.panel < 0 || c.overJoin) {
    carryCancel(ed, c, fx);
    return;
  }
  auto& frames = p.sideRef().frames;
  if (c.panel >= static_cast<int>(frames.size())) return;
  model::Frame& dst = frames[static_cast<size_t>(c.panel)];
  std::string placed;
  if (c.from) {
    model::Zine& z = *p.zine;
    if (c.from->sheet < 0 || c.from->sheet >= static_cast<int>(z.sheets.size())) return;
    model::Sheet& src = z.sheets[static_cast<size_t>(c.from->sheet)];
    if (c.from->side >= static_cast<int>(src.sides.size()) ||
        c.from->panel >= static_cast<int>(src.sides[static_cast<size_t>(c.from->side)].frames.size()))
      return;
    model::Frame& srcFrame = src.sides[static_cast<size_t>(c.from->side)].frames[static_cast<size_t>(c.from->panel)];
    const model::Frame* from = model::frAt(srcFrame, c.from->path);
    if (!from || from->id != c.id) return;  // the photo moved meanwhile
    placed = model::frMove(srcFrame, c.from->path, dst, c.path, c.edge, true);
  } else if (c.edge) {
    placed = model::frSplit(dst, c.path, c.edge, c.id);
  } else {
    model::Frame* part = model::frAt(dst, c.path);
    if (!part || part->split()) return;
    pictures::placePicture(*part, c.id);
    placed = c.path;
  }
  ed.work.sel = {};
  ed.work.sel.panel = c.panel;
  ed.work.sel.path = placed;
  fx.changed = fx.panel = fx.redraw = true;
}

}  // namespace qf::editor::gestures
