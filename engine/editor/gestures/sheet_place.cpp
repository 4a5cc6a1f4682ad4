/*
 * Resolves an event to the current sheet and side, and measures, hits and moves what is selected
 * there. Text positions are stored as fractions of the sheet and photo offsets as fractions of
 * their part's box, so each function converts to surface pixels and back with the event's size. A
 * Place holds bare pointers into the zine, so it must be made anew once sheets may have changed.
 */
#include "engine/editor/gestures/sheet_place.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/editor/gestures/protect_crop.h"
#include "engine/model/split_frames.h"

namespace qf::editor::gestures {

using model::Frame;

namespace {
constexpr double snapPoints = 8;
constexpr double textPad = 4;
double rad(double d) { return d * std::numbers::pi / 180; }
}  // namespace

Place currentPlace(EditorState& ed, const SheetEvent& ev) {
  Place p;
  p.zine = ed.currentZine();
  if (!p.zine || p.zine->sheets.empty()) return p;
  p.sheetIndex = std::clamp(p.zine->sa, 0, static_cast<int>(p.zine->sheets.size()) - 1);
  p.sheet = &p.zine->sheets[static_cast<size_t>(p.sheetIndex)];
  if (p.sheet->sides.empty()) {
    p.sheet = nullptr;
    return p;
  }
  p.side = std::clamp(p.sheet->shownSide, 0, static_cast<int>(p.sheet->sides.size()) - 1);
  p.W = ev.W;
  // Without a height the sheet's proportions supply it: W = 600 on a 300 × 200 sheet gives 400.
  p.H = ev.H > 0 ? ev.H : ev.W * p.sheet->ph / p.sheet->pw;
  p.k = ev.k;
  return p;
}

// With y running down, a positive angle turns clockwise: (1, 0) turned by 90 gives (0, 1).
Point turn(double x, double y, double degrees) {
  double c = std::cos(rad(degrees)), s = std::sin(rad(degrees));
  return {x * c - y * s, x * s + y * c};
}

Frame* selectedPart(const Place& p, const Selection& sel) {
  if (!p.sheet || !sel.isPart()) return nullptr;
  auto& frames = p.sideRef().frames;
  if (sel.panel >= static_cast<int>(frames.size())) return nullptr;
  Frame* f = model::frAt(frames[static_cast<size_t>(sel.panel)], sel.path);
  // A path ending on a split gives null, since callers read and write a crop here.
  return f && !f->split() ? f : nullptr;
}

Size photoSize(const EditorState& ed, const std::string& id) {
  auto it = ed.work.photoSizes.find(id);
  return it == ed.work.photoSizes.end() ? Size{} : it->second;
}

Size textBox(const EditorState& ed, const Place& p, int text) {
  const auto& texts = p.sideRef().texts;
  if (text < 0 || text >= static_cast<int>(texts.size())) return {};
  double u = p.W / p.sheet->pw;
  auto bySheet = ed.work.textBoxes.find(p.sheet->undoKey);
  if (bySheet != ed.work.textBoxes.end()) {
    auto bySide = bySheet->second.find(p.side);
    if (bySide != bySheet->second.end() && text < static_cast<int>(bySide->second.size())) {
      Size s = bySide->second[static_cast<size_t>(text)];
      // Remembered boxes are in sheet units, so u brings them to the present size. An empty box
      // falls through to the estimate.
      if (s.w > 0 || s.h > 0) return {s.w * u, s.h * u};
    }
  }
  // Not drawn yet: a close guess from the longest line at an average glyph width.
  const model::Text& t = texts[static_cast<size_t>(text)];
  size_t lines = 1, longest = 0, run = 0;
  for (char c : t.t) {
    if (c == '\n') {
      ++lines;
      run = 0;
    } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
      // UTF-8 continuation bytes are skipped, so an accented letter counts once. "Hi" over "there"
      // gives 2 lines and a longest run of 5; at fs 10 and u 2 that is 55 × 46 pixels before
      // padding.
      longest = std::max(longest, ++run);
    }
  }
  double pad = t.bg.value_or(false) ? t.bgp.value_or(2) * u : 0;
  return {static_cast<double>(longest) * 0.55 * t.fs * u + 2 * pad,
          static_cast<double>(lines) * 1.15 * t.fs * u + 2 * pad};
}

std::optional<Box> selectionBox(const EditorState& ed, const Place& p, const Selection& sel) {
  if (!p.valid()) return std::nullopt;
  if (sel.isText()) {
    const auto& texts = p.sideRef().texts;
    if (sel.text >= static_cast<int>(texts.size())) return std::nullopt;
    const model::Text& t = texts[static_cast<size_t>(sel.text)];
    Size s = textBox(ed, p, sel.text);
    return Box{t.x * p.W, t.y * p.H, s.w / 2 + textPad, s.h / 2 + textPad, t.rot};
  }
  const Frame* part = selectedPart(p, sel);
  if (!part || part->id.empty()) return std::nullopt;
  model::Rect r = model::frP(*p.sheet, p.side, sel.panel, p.W, p.H, sel.path);
  double t = model::panelTurn(*p.sheet, p.side, sel.panel);
  Size n = photoSize(ed, part->id);
  if (n.w <= 0 || n.h <= 0) n = {r.w, r.h};
  // The same cover scale as in protectCrop, so the box encloses the whole photo, including what
  // the frame hides. The offset follows the panel's turn, while the photo's own turn only adds to
  // the angle.
  double s = std::max(r.w / n.w, r.h / n.h) * part->z;
  Point off = turn(part->x * r.w, part->y * r.h, t);
  return Box{r.x + r.w / 2 + off.x, r.y + r.h / 2 + off.y, n.w * s / 2, n.h * s / 2, t + part->r};
}

bool insideBox(const Box& b, double x, double y) {
  // Turning the point back by the box's angle reduces the test to an upright rectangle.
  Point l = turn(x - b.cx, y - b.cy, -b.angle);
  return std::fabs(l.x) <= b.hw && std::fabs(l.y) <= b.hh;
}

void protect(const EditorState& ed, const Place& p, int panel, const std::string& path) {
  auto& frames = p.sideRef().frames;
  if (panel < 0 || panel >= static_cast<int>(frames.size())) return;
  Frame* part = model::frAt(frames[static_cast<size_t>(panel)], path);
  if (!part) return;
  model::Rect r = model::frP(*p.sheet, p.side, panel, p.W, p.H, path);
  Size n = photoSize(ed, part->id);
  protectCrop(*p.zine, *part, r.w, r.h, n.w, n.h);
}

void moveBy(EditorState& ed, const Place& p, Moving& m, double dx, double dy, bool free) {
  SheetWork& w = ed.work;
  double tol = snapPoints * p.k;
  if (!m.photo) {
    auto& texts = p.sideRef().texts;
    if (w.sel.text < 0 || w.sel.text >= static_cast<int>(texts.size())) return;
    model::Text& t = texts[static_cast<size_t>(w.sel.text)];
    // The raw position gathers the pointer's whole movement and is never snapped. Otherwise small
    // steps would be pulled back each time and the text could not leave the centre. With k = 2 and
    // W = 1000 the reach is 16 pixels, or 0.016 of the width.
    m.rawX += dx / p.W;
    m.rawY += dy / p.H;
    const model::Variant& v = model::sheetVariant(*p.sheet);
    model::Rect cell = model::panelRect(*p.sheet, model::cellAtFraction(v, m.rawX, m.rawY), p.W, p.H);
    double cx = (cell.x + cell.w / 2) / p.W, cy = (cell.y + cell.h / 2) / p.H;
    w.snapV = !free && std::fabs(m.rawX - cx) * p.W <= tol;
    w.snapH = !free && std::fabs(m.rawY - cy) * p.H <= tol;
    t.x = w.snapV ? cx : m.rawX;
    t.y = w.snapH ? cy : m.rawY;
    return;
  }
  Frame* part = selectedPart(p, w.sel);
  if (!part || part->id.empty()) return;
  model::Rect r = model::frP(*p.sheet, p.side, w.sel.panel, p.W, p.H, w.sel.path);
  if (r.w <= 0 || r.h <= 0) return;
  // The movement is turned back into the panel's own axes, in which the offset is stored.
  Point d = turn(dx, dy, -model::panelTurn(*p.sheet, p.side, w.sel.panel));
  m.rawX += d.x / r.w;
  m.rawY += d.y / r.h;
  w.snapV = !free && std::fabs(m.rawX) * r.w <= tol;
  w.snapH = !free && std::fabs(m.rawY) * r.h <= tol;
  part->x = w.snapV ? 0 : m.rawX;
  part->y = w.snapH ? 0 : m.rawY;
  // Protection corrects the part but not the raw position, so after overshooting the limit the
  // pointer must first come back the same distance.
  protect(ed, p, w.sel.panel, w.sel.path);
  w.active = true;
}

}  // namespace qf::editor::gestures
