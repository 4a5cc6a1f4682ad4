/*
 * Carries out edits on the selected frame part: its photo, its crop and its splits. The photo,
 * crop and split operations look the selection up afresh as pointers into the current side, check
 * what they need and only then write, so nothing has to be kept between calls. The menu is built
 * from the same lookup, and its item ids lead back to these operations. No undo checkpoint is
 * taken here, so a caller that wants a step must take it.
 */
#include "engine/editor/gestures/frame_ops.h"

#include <algorithm>
#include <cmath>

#include "engine/editor/gestures/protect_crop.h"
#include "engine/editor/panel/frame_panel.h"
#include "engine/i18n/tx.h"
#include "engine/model/spans.h"
#include "engine/model/split_frames.h"
#include "engine/pictures/pictures_list.h"

namespace qf::editor::gestures {

using nlohmann::json;

namespace {

struct Target {
  model::Zine* zine = nullptr;
  model::Frame* frame = nullptr;  // the panel's whole frame
  model::Frame* part = nullptr;   // the selected leaf
};

// A set part implies that zine and frame are set too, which the callers rely on when they test the
// part alone. The pointers reach into the sheet's own frames and must not be kept past a change to
// them.
Target selected(EditorState& ed) {
  Target t;
  const Selection& sel = ed.work.sel;
  t.zine = ed.currentZine();
  model::Sheet* s = ed.currentSheet();
  if (!s || !sel.isPart()) return t;
  auto& frames = s->sides[static_cast<size_t>(s->shownSide)].frames;
  if (sel.panel >= static_cast<int>(frames.size())) return t;
  t.frame = &frames[static_cast<size_t>(sel.panel)];
  t.part = model::frAt(*t.frame, sel.path);
  // A path that stops at a split names no leaf. The whole frame stays set, which is all joinPart
  // asks for.
  if (t.part && t.part->split()) t.part = nullptr;
  return t;
}

bool canPaste(EditorState& ed, const Target& t) {
  const auto& clip = ed.work.clipboard;
  // The copied id is looked up in the current zine, so a photo missing from its Pictures cannot be
  // pasted.
  return t.part && clip && model::findPhoto(*t.zine, clip->id) >= 0;
}

}  // namespace

bool copyPhoto(EditorState& ed) {
  Target t = selected(ed);
  if (!t.part || t.part->id.empty()) return false;
  ed.work.clipboard = PhotoClip{t.part->id, t.part->x, t.part->y, t.part->z, t.part->r};
  return true;
}

bool pastePhoto(EditorState& ed) {
  Target t = selected(ed);
  if (!canPaste(ed, t)) return false;
  const PhotoClip& c = *ed.work.clipboard;
  t.part->id = c.id;
  t.part->x = c.x;
  t.part->y = c.y;
  t.part->z = c.z;
  t.part->r = c.r;
  // The clip carries no mo, so without this the part would keep the one from before the paste.
  t.part->mo.reset();
  return true;
}

bool removePhoto(EditorState& ed) {
  Target t = selected(ed);
  if (!t.part || t.part->id.empty()) return false;
  model::frClear(*t.part);
  return true;
}

bool placePhoto(EditorState& ed, const std::string& id) {
  Target t = selected(ed);
  if (!t.part || model::findPhoto(*t.zine, id) < 0) return false;
  pictures::placePicture(*t.part, id);
  return true;
}

bool clearPart(EditorState& ed) {
  Target t = selected(ed);
  if (!t.part || t.part->id.empty()) return false;
  // The crop values stay on the part, unlike removePhoto, which hands the whole part to frClear.
  t.part->id.clear();
  return true;
}

bool cropButton(EditorState& ed, const std::string& op, double w, double h) {
  Target t = selected(ed);
  if (!t.part || t.part->id.empty()) return false;
  model::Frame& f = *t.part;
  // A photo across two pages goes back to its planned place on both.
  if (op == "reset" && model::resetSpanCrop(*t.zine, f)) return true;
  // A reset gets here only when resetSpanCrop did not take it.
  if (op == "reset" || op == "fill") {
    f.x = f.y = 0;
    f.z = 1;
    if (op == "reset") f.r = 0;
  } else if (op == "fit") {
    auto it = ed.work.photoSizes.find(f.id);
    if (it == ed.work.photoSizes.end() || w <= 0 || h <= 0) return false;
    double sx = w / it->second.w, sy = h / it->second.h;
    // Zoom 1 covers the part, so fitting shrinks by the ratio of the two scales: a 3000 × 1000
    // photo in a 300 × 200 part has scales 0.1 and 0.2, giving 0.5.
    f.z = std::min(sx, sy) / std::max(sx, sy);
    f.x = f.y = 0;
  } else if (op == "flip") {
    // The remainder keeps the turn below a full circle: 270 becomes 450, then 90.
    f.r = std::fmod(f.r + 180, 360);
  } else {
    return false;
  }
  return true;
}

bool select(EditorState& ed, const Selection& sel) {
  if (sel.isText()) {
    if (sel.text >= static_cast<int>(ed.curSide().texts.size())) return false;
  } else if (sel.isPart()) {
    const auto& frames = ed.curSide().frames;
    if (sel.panel >= static_cast<int>(frames.size())) return false;
    const model::Frame* part = model::frAt(frames[static_cast<size_t>(sel.panel)], sel.path);
    if (!part || part->split()) return false;
  }
  // Reached only once the checks have passed, so a refused selection leaves the work as it was. An
  // empty selection skips both checks and needs no open zine.
  ed.work.reset();
  ed.work.sel = sel;
  return true;
}

bool splitPart(EditorState& ed, char dir) {
  Target t = selected(ed);
  if (!t.part || (dir != 'x' && dir != 'y')) return false;
  // The old path now names a split, which selected() refuses as a part, so the selection must take
  // the path frSplit answers.
  ed.work.sel.path = model::frSplit(*t.frame, ed.work.sel.path, dir == 'x' ? 'r' : 'b', "");
  return true;
}

bool joinPart(EditorState& ed) {
  Target t = selected(ed);
  if (!t.frame || ed.work.sel.path.empty()) return false;
  std::string parent = model::frJoin(*t.frame, ed.work.sel.path);
  // The joined parent may still hold a split, so the selection goes down to a leaf.
  ed.work.sel.path = model::frFirstLeaf(*t.frame, parent);
  return true;
}

bool setCrop(EditorState& ed, char field, double value) {
  Target t = selected(ed);
  // setCropField comes last because it writes to the part; the tests before it must hold first.
  if (!t.part || t.part->id.empty() || !panel::setCropField(*t.part, field, value)) return false;
  const model::Sheet& s = *ed.currentSheet();
  model::Rect box = model::frP(s, s.shownSide, ed.work.sel.panel, s.pw, s.ph, ed.work.sel.path);
  auto size = ed.work.photoSizes.find(t.part->id);
  bool known = size != ed.work.photoSizes.end();
  // A size of 0 by 0 is passed while the photo's natural size is not known.
  protectCrop(*t.zine, *t.part, box.w, box.h, known ? size->second.w : 0, known ? size->second.h : 0);
  ed.work.active = true;
  return true;
}

json frameMenu(EditorState& ed) {
  Target t = selected(ed);
  json items = json::array();
  if (!t.part) return items;
  bool photo = !t.part->id.empty();
  if (photo) items.push_back({{"id", "copy"}, {"label", tx("Copy photo")}});
  if (canPaste(ed, t)) items.push_back({{"id", "paste"}, {"label", tx("Paste photo")}});
  if (photo) items.push_back({{"id", "remove"}, {"label", tx("Remove photo")}, {"destructive", true}});
  // An empty part with nothing to paste gets no separator, so its menu starts with the split
  // items.
  if (!items.empty()) items.push_back({{"separator", true}});
  items.push_back({{"id", "splitX"}, {"label", tx("Split side by side")}});
  items.push_back({{"id", "splitY"}, {"label", tx("Split stacked")}});
  if (!ed.work.sel.path.empty()) items.push_back({{"id", "join"}, {"label", tx("Join halves")}});
  return items;
}

// The operation looks up the selection again, so an item that no longer applies when it is chosen
// answers false.
bool runMenuItem(EditorState& ed, const std::string& id) {
  if (id == "copy") return copyPhoto(ed);
  if (id == "paste") return pastePhoto(ed);
  if (id == "remove") return removePhoto(ed);
  if (id == "splitX") return splitPart(ed, 'x');
  if (id == "splitY") return splitPart(ed, 'y');
  if (id == "join") return joinPart(ed);
  return false;
}

}  // namespace qf::editor::gestures
