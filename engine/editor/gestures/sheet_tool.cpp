/*
 * Runs the sheet's gestures as a state machine. handle takes each event, drops a stale selection
 * and passes the event on; a press chooses the state kept in the editor's work, moves advance it
 * and a release ends it. Pointing becomes Moving with the first real movement, and a moving photo
 * taken out of its part becomes Carrying. Handlers change the zine directly and note in Effects
 * what the page must do, which effectsJson then writes out. drawState turns the same state into
 * what the drawing needs.
 */
#include "engine/editor/gestures/sheet_tool.h"

#include <cmath>
#include <numbers>

#include "engine/editor/gestures/protect_crop.h"
#include "engine/editor/gestures/tool_states.h"
#include "engine/model/split_frames.h"

namespace qf::editor::gestures {

using nlohmann::json;

namespace {

// These distances are multiplied by the place's k before use, so they feel the same on screen at
// any zoom.
constexpr double handleReach = 26;   // screen points around a corner handle
constexpr double lineReach = 6;      // screen points around a dividing line
constexpr double carryOutside = 14;  // screen points outside the part before a photo is carried out
constexpr double carryToJoin = 8;    // screen points moved in all before a photo over a page join is carried

double degreesAt(double cx, double cy, double x, double y) {
  return std::atan2(y - cy, x - cx) * 180 / std::numbers::pi;
}

// Brings an angle into -180 to 180: 270 becomes -90 and -190 becomes 170. fmod keeps the sign, so
// both ends need a correction.
double normalised(double a) {
  a = std::fmod(a, 360);
  if (a > 180) a -= 360;
  if (a < -180) a += 360;
  return a;
}

// Texts from last to first: the point turned back about the text's centre
// must fall inside its box plus the pad.
int textAt(const EditorState& ed, const Place& p, double x, double y) {
  const auto& texts = p.sideRef().texts;
  for (int i = static_cast<int>(texts.size()) - 1; i >= 0; --i) {
    Selection s;
    s.text = i;
    if (auto b = selectionBox(ed, p, s); b && insideBox(*b, x, y)) return i;
  }
  return -1;
}

Crop cropOf(const model::Frame& f) { return {f.x, f.y, f.z, f.r}; }

}  // namespace

// The order of the tests decides what a press means: panning, menu, corner handle, text, dividing
// line, then frame. The first match returns or sets the state, so moving a test changes what wins
// where targets overlap.
void pointerDown(EditorState& ed, const SheetEvent& ev, Effects& fx) {
  SheetWork& w = ed.work;
  if (std::holds_alternative<Drifting>(w.state)) w.state = Idle{};
  // A photo being carried is settled by a release or a cancel, so a further press must not replace
  // that state.
  if (std::holds_alternative<Carrying>(w.state)) return;
  model::Zine* z = ed.currentZine();
  if (z && ev.sheet >= 0 && ev.sheet < static_cast<int>(z->sheets.size()) && ev.sheet != z->sa) {
    // The sheet is activated before currentPlace, which reads the current sheet; the other way
    // round the press would be measured against the old one.
    ed.activate(ev.sheet);
    fx.redraw = fx.panel = true;
  }
  Place p = currentPlace(ed, ev);
  if (!p.valid()) return;
  if (w.spaceHeld) {
    w.state = Panning{ev.x, ev.y, ev.time, 0, 0};
    fx.cursor = "grabbing";
    return;
  }
  if (ev.button == 2 || ev.ctrl) {
    openFrameMenu(ed, ev, fx);
    return;
  }
  fx.redraw = true;
  // Corner handles turn the selection.
  if (auto b = selectionBox(ed, p, w.sel); b && !insideBox(*b, ev.x, ev.y)) {
    // Handles count only outside the box, so a press inside it near a corner still picks or drags.
    double reach = handleReach * p.k;
    for (int sx : {-1, 1})
      for (int sy : {-1, 1}) {
        Point c = turn(sx * b->hw, sy * b->hh, b->angle);
        if (std::hypot(ev.x - b->cx - c.x, ev.y - b->cy - c.y) > reach) continue;
        // The pointer's angle at the press is kept beside the old value. Turning then adds only
        // the difference, and the selection doesn't jump to the pointer.
        Turning t{b->cx, b->cy, degreesAt(b->cx, b->cy, ev.x, ev.y), 0};
        if (w.sel.isText())
          t.startValue = p.sideRef().texts[static_cast<size_t>(w.sel.text)].rot;
        else if (const model::Frame* part = selectedPart(p, w.sel))
          t.startValue = part->r;
        w.state = t;
        fx.cursor = "rotate";
        return;
      }
  }
  int text = textAt(ed, p, ev.x, ev.y);
  const model::Variant& v = model::sheetVariant(*p.sheet);
  int panel = model::cellAt(v, p.W, p.H, ev.x, ev.y);
  // A text lying over a dividing line or outside the frame stays reachable, because both tests are
  // skipped once a text is hit.
  if (text < 0) {
    if (auto line = model::frDiv(*p.sheet, p.side, panel, p.W, p.H, ev.x, ev.y, lineReach * p.k)) {
      w.state = DividerDrag{panel, *line, false};
      fx.cursor = model::frDivLine(*p.sheet, p.side, panel, p.W, p.H, *line).vertical() ? "col-resize" : "row-resize";
      return;
    }
    model::Rect r = model::frameRect(*p.sheet, p.side, panel, p.W, p.H);
    // A press in the panel's cell but outside its frame clears the selection.
    if (ev.x < r.x || ev.x > r.right() || ev.y < r.y || ev.y > r.bottom()) {
      w.sel = {};
      w.state = Idle{};
      fx.panel = true;
      return;
    }
  }
  Pointing pt{ev.x, ev.y, false, {}};
  if (text >= 0) {
    // Noted before the selection is replaced, since pointerUp opens the editor only for a text
    // that was selected before this press.
    pt.textWasSelected = w.sel.isText() && w.sel.text == text;
    w.sel = {};
    w.sel.text = text;
    if (ev.clicks >= 2) fx.editText = text;
  } else {
    w.sel = {};
    w.sel.panel = panel;
    w.sel.path = model::frHit(*p.sheet, p.side, panel, p.W, p.H, ev.x, ev.y);
    // The crop at the press is kept so that a drag that turns into a carry can put it back.
    if (const model::Frame* part = selectedPart(p, w.sel)) pt.start = cropOf(*part);
  }
  fx.panel = true;
  w.state = pt;
}

void pointerMove(EditorState& ed, const SheetEvent& ev, Effects& fx) {
  SheetWork& w = ed.work;
  if (auto* c = std::get_if<Carrying>(&w.state)) {
    carryMove(ed, ev, *c, fx);
    return;
  }
  Place p = currentPlace(ed, ev);
  if (!p.valid()) return;
  if (auto* pan = std::get_if<Panning>(&w.state)) {
    // At least 1 ms, so two events with the same time don't divide by zero.
    double dt = std::max(1.0, ev.time - pan->lastTime);
    // Screen directions: on a turned view the sheet's pixels run the other way.
    double sign = ev.turned ? -1 : 1;
    double mx = sign * (ev.x - pan->lastX) / p.k, my = sign * (ev.y - pan->lastY) / p.k;
    // The speed, in screen points per millisecond, is half the old value and half the new sample.
    // A steady 1 point per ms reads 0.5, then 0.75, then 0.875, so one jerky event doesn't decide
    // the drift.
    pan->vx = pan->vx / 2 + mx / dt / 2;
    pan->vy = pan->vy / 2 + my / dt / 2;
    pan->lastTime = ev.time;
    // The view moves under a still pointer, so the pointer's sheet position
    // stays where it was taken: scroll against the movement.
    fx.scrollX -= mx;
    fx.scrollY -= my;
    return;
  }
  if (auto* pt = std::get_if<Pointing>(&w.state)) {
    // An event at the same spot must not turn a click into a drag, or the release would no longer
    // count as a click.
    if (ev.x == pt->x && ev.y == pt->y) return;
    Moving m;
    m.photo = w.sel.isPart();
    m.start = pt->start;
    // Starting from the press point lets the Moving branch below, run in this same event, apply
    // the first movement in full.
    m.downX = m.lastX = pt->x;
    m.downY = m.lastY = pt->y;
    m.lastTime = ev.time;
    if (m.photo) {
      const model::Frame* part = selectedPart(p, w.sel);
      // An empty part can be selected but has nothing to move, so the gesture ends here.
      if (!part || part->id.empty()) {
        w.state = Idle{};
        return;
      }
      m.rawX = part->x;
      m.rawY = part->y;
    } else {
      const model::Text& t = p.sideRef().texts[static_cast<size_t>(w.sel.text)];
      m.rawX = t.x;
      m.rawY = t.y;
    }
    w.state = m;
  }
  if (auto* m = std::get_if<Moving>(&w.state)) {
    double dt = std::max(1.0, ev.time - m->lastTime);
    double mx = ev.x - m->lastX, my = ev.y - m->lastY;
    m->vx = m->vx / 2 + mx / p.k / dt / 2;
    m->vy = m->vy / 2 + my / p.k / dt / 2;
    m->lastX = ev.x;
    m->lastY = ev.y;
    m->lastTime = ev.time;
    moveBy(ed, p, *m, mx, my, ev.shift);
    fx.redraw = fx.changed = true;
    if (m->photo) {
      model::Rect r = model::frP(*p.sheet, p.side, w.sel.panel, p.W, p.H, w.sel.path);
      // How far the pointer is beyond the part's box, 0 inside it. With the left edge at 100 and
      // the pointer at 70 it is 30; at k = 2 the limit is 28, so the photo is carried.
      double out = std::max({0.0, r.x - ev.x, ev.x - r.right(), r.y - ev.y, ev.y - r.bottom()});
      bool toJoin = ev.over == "join" && std::hypot(ev.x - m->downX, ev.y - m->downY) > carryToJoin * p.k;
      if (out > carryOutside * p.k || toJoin) {
        model::Frame* part = selectedPart(p, w.sel);
        // The drag has already shifted the crop, so the values from the press are restored before
        // the photo is lifted from its part.
        part->x = m->start.x;
        part->y = m->start.y;
        part->z = m->start.z;
        part->r = m->start.r;
        // The source and the photo's id are copied out before the selection is cleared and the
        // state changes, as both are read through them. After startCarry the pointer m must not be
        // used again.
        CarrySource from{p.sheetIndex, p.side, w.sel.panel, w.sel.path};
        std::string id = part->id;
        w.sel = {};
        w.snapV = w.snapH = w.active = false;
        startCarry(ed, id, from, fx);
        // The carry gets this same event at once, if it started, so it doesn't wait for the next
        // movement to find its target.
        if (auto* c = std::get_if<Carrying>(&w.state)) carryMove(ed, ev, *c, fx);
      }
    }
    return;
  }
  if (auto* t = std::get_if<Turning>(&w.state)) {
    double a = t->startValue + degreesAt(t->cx, t->cy, ev.x, ev.y) - t->startAngle;
    // Shift rounds to steps of 15 degrees: 52 becomes 45 and 53 becomes 60.
    if (ev.shift) a = std::round(a / 15) * 15;
    // Keeps the stored angle bounded however often the pointer circles: 170 turned on by 30 is
    // stored as -160.
    a = normalised(a);
    if (w.sel.isText()) {
      p.sideRef().texts[static_cast<size_t>(w.sel.text)].rot = a;
    } else if (model::Frame* part = selectedPart(p, w.sel)) {
      part->r = a;
      // Turning changes which area the photo covers, so an offset that was fine before may now
      // leave too little in the frame.
      protect(ed, p, w.sel.panel, w.sel.path);
      w.active = true;
    }
    fx.redraw = fx.changed = true;
    fx.cursor = "rotate";
    return;
  }
  if (auto* d = std::get_if<DividerDrag>(&w.state)) {
    // The callback receives each part it is called for with that part's box size, and pulls the
    // photo back by the rule for a single part.
    d->snapped = model::frDivSet(*p.sheet, p.side, d->panel, p.W, p.H, d->path, ev.x, ev.y, 8 * p.k, ev.shift,
                                 [&](model::Frame& part, double pw, double ph) {
                                   Size n = photoSize(ed, part.id);
                                   protectCrop(part, pw, ph, n.w, n.h);
                                 });
    fx.redraw = fx.changed = true;
    fx.cursor =
        model::frDivLine(*p.sheet, p.side, d->panel, p.W, p.H, d->path).vertical() ? "col-resize" : "row-resize";
    return;
  }
  hover(ed, ev, fx);
}

// Shows what the pointer is over without touching the zine. The handle test matches pointerDown's,
// and a handle wins over a dividing line, which is looked for only while no cursor is set.
void hover(EditorState& ed, const SheetEvent& ev, Effects& fx) {
  Place p = currentPlace(ed, ev);
  if (!p.valid()) return;
  SheetWork& w = ed.work;
  std::optional<DividerDrag> line;
  if (auto b = selectionBox(ed, p, w.sel); b && !insideBox(*b, ev.x, ev.y)) {
    for (int sx : {-1, 1})
      for (int sy : {-1, 1}) {
        Point c = turn(sx * b->hw, sy * b->hh, b->angle);
        if (std::hypot(ev.x - b->cx - c.x, ev.y - b->cy - c.y) <= handleReach * p.k) fx.cursor = "rotate";
      }
  }
  if (fx.cursor.empty()) {
    int panel = model::cellAt(model::sheetVariant(*p.sheet), p.W, p.H, ev.x, ev.y);
    if (auto hit = model::frDiv(*p.sheet, p.side, panel, p.W, p.H, ev.x, ev.y, lineReach * p.k)) {
      line = DividerDrag{panel, *hit, false};
      fx.cursor = model::frDivLine(*p.sheet, p.side, panel, p.W, p.H, *hit).vertical() ? "col-resize" : "row-resize";
    }
  }
  bool was = w.hoverLine.has_value();
  bool same = was && line && w.hoverLine->panel == line->panel && w.hoverLine->path == line->path;
  // A redraw is asked for only when a line appears, disappears or gives way to another, so plain
  // pointer movement doesn't repaint the sheet.
  if (was != line.has_value() || (line && !same)) fx.redraw = true;
  w.hoverLine = line;
}

void pointerUp(EditorState& ed, const SheetEvent& ev, Effects& fx) {
  SheetWork& w = ed.work;
  ToolState st = w.state;
  // The state is copied and reset before the branches run, so a branch may set a follow-up state,
  // as panning does with Drifting, without it being overwritten.
  w.state = Idle{};
  fx.redraw = true;
  if (auto* c = std::get_if<Carrying>(&st)) {
    carryDrop(ed, ev, *c, fx);
    return;
  }
  if (auto* pt = std::get_if<Pointing>(&st)) {
    // Only a press that never moved is still Pointing here, so a second click on a selected text
    // edits it while a drag doesn't.
    if (w.sel.isText() && pt->textWasSelected) fx.editText = w.sel.text;
    return;
  }
  if (auto* m = std::get_if<Moving>(&st)) {
    releaseMove(ed, ev, *m, fx);
    return;
  }
  if (auto* pan = std::get_if<Panning>(&st)) {
    Moving m;
    m.vx = pan->vx;
    m.vy = pan->vy;
    m.lastTime = pan->lastTime;
    w.state = Idle{};
    // The view drifts on only if the last movement was under 70 ms ago and faster than 0.7 points
    // per ms. A pointer held still for 100 ms before release leaves the view where it is.
    if (ev.time - pan->lastTime < 70 && std::hypot(m.vx, m.vy) > 0.7) {
      w.state = Drifting{m, true, 90, ev.time};
      // Each axis is limited separately, so a very fast flick may drift in a slightly different
      // direction: (5, 1) becomes (2.5, 1).
      std::get<Drifting>(w.state).move.vx = std::clamp(m.vx, -2.5, 2.5);
      std::get<Drifting>(w.state).move.vy = std::clamp(m.vy, -2.5, 2.5);
      fx.drift = true;
    }
    return;
  }
  w.snapV = w.snapH = false;
}

// Actions between events may have removed what the selection names (a text
// deleted from the side panel, a frame joined): such a selection is dropped.
void dropStaleSelection(EditorState& ed) {
  SheetWork& w = ed.work;
  if (w.sel.empty()) return;
  // An event with no size is enough: the place gets its sheet and side, though valid() is false,
  // and only those are read here.
  SheetEvent none;
  Place p = currentPlace(ed, none);
  bool ok = p.sheet && (w.sel.isText() ? w.sel.text < static_cast<int>(p.sideRef().texts.size())
                                       : selectedPart(p, w.sel) != nullptr);
  if (!ok) {
    w.sel = {};
    // Carrying survives because it holds its own photo id and source. Other states rely on the
    // selection and would index a text or part that is gone.
    if (!std::holds_alternative<Carrying>(w.state)) w.state = Idle{};
  }
}

Effects handle(EditorState& ed, const SheetEvent& ev, const ToolContext& cx) {
  Effects fx;
  SheetWork& w = ed.work;
  // Must come first: the handlers below index the selected text without checking it again.
  dropStaleSelection(ed);
  const std::string& t = ev.type;
  if (t == "down") {
    pointerDown(ed, ev, fx);
  } else if (t == "move") {
    // While drifting, a moving pointer only hovers; a press is what stops the drift.
    if (std::holds_alternative<Idle>(w.state) || std::holds_alternative<Drifting>(w.state))
      hover(ed, ev, fx);
    else
      pointerMove(ed, ev, fx);
  } else if (t == "up") {
    pointerUp(ed, ev, fx);
  } else if (t == "cancel") {
    if (auto* c = std::get_if<Carrying>(&w.state)) {
      // Copied first, because c points into the state that the next line replaces.
      Carrying copy = *c;
      w.state = Idle{};
      carryCancel(ed, copy, fx);
    } else if (!std::holds_alternative<Idle>(w.state)) {
      w.state = Idle{};
    }
    w.snapV = w.snapH = false;
    fx.redraw = true;
  } else if (t == "hover") {
    hover(ed, ev, fx);
  } else if (t == "carry") {
    model::Zine* z = ed.currentZine();
    // Only a photo found in the zine can be taken up. It has no source place, so nothing is marked
    // as its old position.
    if (z && model::findPhoto(*z, ev.photo) >= 0) {
      startCarry(ed, ev.photo, std::nullopt, fx);
      if (auto* c = std::get_if<Carrying>(&w.state)) carryMove(ed, ev, *c, fx);
    }
  } else if (t == "wheel") {
    wheel(ed, ev, fx);
  } else if (t == "pinch") {
    pinch(ed, ev, fx);
  } else if (t == "touch") {
    touch(ed, ev, fx);
  } else if (t == "key" || t == "keyup") {
    key(ed, ev, cx, fx);
  } else if (t == "frame") {
    driftFrame(ed, ev, fx);
  } else if (t == "settle") {
    // The page's 600 ms after the last crop change: the overflow hides again.
    if (w.active) fx.redraw = true;
    w.active = false;
  }
  return fx;
}

std::string activePath(const SheetWork& w) {
  // Indexed by the state's position in ToolState, so the two orders must agree. The empty slot
  // belongs to Moving, which is answered below by what it moves.
  static const char* names[] = {"sheet.idle",     "sheet.pointing", "",
                                "sheet.turning",  "sheet.divider",  "sheet.carrying",
                                "sheet.drifting", "sheet.panning"};
  if (auto* m = std::get_if<Moving>(&w.state)) return m->photo ? "sheet.moving.photo" : "sheet.moving.text";
  return names[w.state.index()];
}

draw::DrawState drawState(const EditorState& ed, int sheet, int side, double k) {
  draw::DrawState d;
  d.k = k;
  const model::Zine* z = ed.currentZine();
  const SheetWork& w = ed.work;
  // The old place of a carried photo shows on its own sheet, current or not.
  if (auto* c = std::get_if<Carrying>(&w.state); c && c->from && c->from->sheet == sheet && c->from->side == side)
    d.carried = {c->from->panel, c->from->path};
  // Selection, guides and drop marks belong to the current sheet's shown side; for any other sheet
  // or side the result holds only k and the carried photo's old place.
  if (!z || sheet != z->sa || sheet < 0 || sheet >= static_cast<int>(z->sheets.size())) return d;
  const model::Sheet& s = z->sheets[static_cast<size_t>(sheet)];
  if (side != s.shownSide) return d;
  if (w.sel.isPart()) d.selPart = {w.sel.panel, w.sel.path};
  d.selText = w.sel.text;
  d.snapV = w.snapV;
  d.snapH = w.snapH;
  d.active = w.active;
  if (auto* c = std::get_if<Carrying>(&w.state)) {
    d.dragging = d.photoDragged = true;
    if (c->panel >= 0 && c->panel < static_cast<int>(s.sides[static_cast<size_t>(side)].frames.size())) {
      d.drop = {c->panel, c->path};
      if (c->edge) {
        std::string fresh;
        // Over an edge zone the preview shows the panel as it would be split with the photo in it.
        // The drop mark then takes the path reported for the new part, since c->path names a place
        // in the unsplit frame.
        d.splitFrame = model::frWith(s.sides[static_cast<size_t>(side)].frames[static_cast<size_t>(c->panel)], c->path,
                                     c->edge, c->id, &fresh);
        d.splitPanel = c->panel;
        d.drop = {c->panel, fresh};
      }
    }
  } else if (auto* dd = std::get_if<DividerDrag>(&w.state)) {
    // The line being dragged takes precedence over the one last hovered.
    d.divLine = {dd->panel, dd->path};
    d.divDragging = d.dragging = true;
    d.divSnapped = dd->snapped;
  } else if (w.hoverLine) {
    d.divLine = {w.hoverLine->panel, w.hoverLine->path};
  }
  if (std::holds_alternative<Moving>(w.state) || std::holds_alternative<Turning>(w.state)) d.dragging = true;
  return d;
}

json selectionJson(const EditorState& ed) {
  const SheetWork& w = ed.work;
  if (w.sel.isText()) return {{"text", w.sel.text}};
  if (w.sel.isPart()) return {{"panel", w.sel.panel}, {"path", w.sel.path}};
  return nullptr;
}

// State and selection are always written; effects are written only when they differ from their
// idle value, so a missing key means nothing to do. The selection is null when neither a text nor
// a part is selected.
json effectsJson(const Effects& fx, const EditorState& ed) {
  json out = {{"state", activePath(ed.work)}, {"selection", selectionJson(ed)}};
  if (fx.redraw) out["redraw"] = true;
  if (fx.changed) out["changed"] = true;
  if (fx.panel) out["panel"] = true;
  if (!fx.cursor.empty()) out["cursor"] = fx.cursor;
  if (!fx.menu.is_null()) out["menu"] = fx.menu;
  if (!fx.toast.empty()) out["toast"] = fx.toast;
  if (fx.editText >= 0) out["editText"] = fx.editText;
  if (fx.addText) out["addText"] = true;
  if (fx.scrollX != 0 || fx.scrollY != 0) out["scroll"] = {{"x", fx.scrollX}, {"y", fx.scrollY}};
  if (fx.zoomView > 0) out["zoomView"] = fx.zoomView;
  if (fx.turnView) out["turnView"] = true;
  if (fx.drift) out["drift"] = true;
  if (!fx.pan.empty()) out["pan"] = fx.pan;
  if (fx.pictures) out["pictures"] = true;
  if (ed.work.active) out["active"] = true;
  // The page's small picture of a carried photo follows the pointer, smaller over an edge zone or a join.
  // Where it came from goes along, for a drop on a join (which the page sends as its own step).
  if (auto* c = std::get_if<Carrying>(&ed.work.state)) {
    out["carry"] = {{"id", c->id}, {"edge", c->edge != 0}, {"join", c->overJoin}};
    if (c->from)
      out["carry"]["from"] = {{"sheet", c->from->sheet}, {"side", c->from->side}, {"panel", c->from->panel},
                              {"path", c->from->path}};
  }
  if (const model::Zine* z = ed.currentZine()) out["sheet"] = z->sa;
  return out;
}

void noteTextBoxes(EditorState& ed, int sheet, int side, double u, const std::vector<draw::BoxSize>& boxes) {
  const model::Zine* z = ed.currentZine();
  if (!z || sheet < 0 || sheet >= static_cast<int>(z->sheets.size()) || u <= 0) return;
  std::vector<Size> mm;
  // Dividing by u, the pixels per sheet unit, makes the sizes independent of zoom: 120 pixels at u
  // = 4 are kept as 30, which textBox reads as 60 at u = 2. The boxes must be in the order of the
  // side's texts, because textBox looks them up by text index.
  for (const draw::BoxSize& b : boxes) mm.push_back({b.w / u, b.h / u});
  ed.work.textBoxes[z->sheets[static_cast<size_t>(sheet)].undoKey][side] = std::move(mm);
}

}  // namespace qf::editor::gestures
