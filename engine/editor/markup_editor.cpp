/*
 * Turns tool settings and pointer samples into strokes, and keeps one page's strokes in step with
 * the zine. markupTool() settles the tool, gestureStroke() makes the stroke and up() adds it. The
 * editor works on its own copy of the page's strokes, and set() writes that copy to the zine after
 * a change. A gesture is down(), then rub() as often as needed, then up(), which makes it one undo
 * entry.
 */
#include "engine/editor/markup_editor.h"

#include <algorithm>
#include <cmath>

#include "engine/draw/painter.h"
#include "engine/error.h"
#include "engine/i18n/tx.h"

namespace qf::editor {

using nlohmann::json;

namespace {

bool oneOf(const std::string& v, std::initializer_list<const char*> allowed) {
  return std::any_of(allowed.begin(), allowed.end(), [&](const char* a) { return v == a; });
}

std::string textOr(const json& j, const char* key, const std::string& fallback) {
  auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : fallback;
}

// A missing, non-numeric or infinite value gives the fallback, while a finite one is only clamped:
// a width of 100 in the range 1 to 40 becomes 40.
double numberOr(const json& j, const char* key, double fallback, double lo, double hi) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_number()) return fallback;
  double v = it->get<double>();
  return std::isfinite(v) ? std::clamp(v, lo, hi) : fallback;
}

// A colour the painter can read, else the fallback.
std::string colourOr(const std::string& hex, const std::string& fallback) {
  // The parsed colour is not used; the call only tells whether the text can be read, and the text
  // is kept as given.
  try {
    draw::Color::parse(hex);
    return hex;
  } catch (const Error&) {
    return fallback;
  }
}

// A point may lie up to one page size outside the page on either side. Five decimals are kept, so
// 0.123456 becomes 0.12346.
double fraction(double v) { return std::round(std::clamp(v, -1.0, 2.0) * 1e5) / 1e5; }

}  // namespace

MarkupTool markupTool(const json& mkT) {
  MarkupTool t;
  if (!mkT.is_object()) return t;
  std::string k = textOr(mkT, "k", t.k);
  if (oneOf(k, {"pen", "marker", "pencil", "erase"})) t.k = k;
  t.c = colourOr(textOr(mkT, "c", t.c), t.c);
  t.w = numberOr(mkT, "w", t.w, 1, 40);
  std::string er = textOr(mkT, "er", t.er);
  if (oneOf(er, {"px", "obj"})) t.er = er;
  t.ew = numberOr(mkT, "ew", t.ew, 4, 80);
  return t;
}

json markupToolJson(const MarkupTool& t) { return {{"k", t.k}, {"c", t.c}, {"w", t.w}, {"er", t.er}, {"ew", t.ew}}; }

MarkupTool chooseTool(MarkupTool t, const json& choice) {
  if (!choice.is_object()) throw Error(tx("A request must be a JSON object."));
  if (choice.contains("k")) {
    // markupTool() turns an unknown name into the default tool, so a result that differs from the
    // request shows that the name was not valid.
    MarkupTool next = markupTool(json{{"k", choice["k"]}});
    if (!choice["k"].is_string() || next.k != choice["k"].get<std::string>()) throw Error(tx("No such tool."));
    t.k = next.k;
  }
  if (choice.contains("c") || choice.contains("w")) {
    // The one that was not sent is filled in with its current value; left out, it would fall back
    // to the default.
    MarkupTool next = markupTool(json{{"c", choice.value("c", json(t.c))}, {"w", choice.value("w", json(t.w))}});
    t.c = next.c;
    t.w = next.w;
    if (t.k == "erase") t.k = "pen";
  }
  if (choice.contains("er")) {
    MarkupTool next = markupTool(json{{"er", choice["er"]}});
    t.er = next.er;
    t.k = "erase";
  }
  // The eraser's size alone does not switch the tool.
  if (choice.contains("ew")) t.ew = markupTool(json{{"ew", choice["ew"]}}).ew;
  return t;
}

std::vector<MarkupSample> markupSamples(const json& pts) {
  const auto bad = [] { return Error(tx("Argument {0} must be a list.", {"pts"})); };
  if (!pts.is_array()) throw bad();
  std::vector<MarkupSample> out;
  for (const json& pt : pts) {
    if (!pt.is_array() || pt.size() != 4 || !pt[0].is_number() || !pt[1].is_number() || !pt[2].is_number())
      throw bad();
    // The fourth value may be of any type, but only a JSON true marks a stylus; the number 1 does
    // not.
    out.push_back({pt[0].get<double>(), pt[1].get<double>(), pt[2].get<double>(), pt[3] == true});
  }
  return out;
}

std::optional<model::Stroke> gestureStroke(const MarkupTool& tool, const std::vector<MarkupSample>& samples) {
  model::Stroke s;
  if (tool.k == "erase") {
    if (tool.er == "obj") return std::nullopt;
    s.k = "erase";
    s.c = "#000";
    s.w = tool.ew / 400;
  } else {
    s.k = tool.k;
    s.c = tool.c;
    // Widths are fractions of the page's short side, which is how rub() reads them. A marker of
    // size 10 gives 3 * 10 / 400 = 0.075.
    s.w = (tool.k == "marker" ? 3 : 1) * tool.w / 400;
  }
  for (const MarkupSample& m : samples) {
    // Doubling makes a stylus pressure of 0.5 equal to the 1.0 that other pointers get. A light
    // 0.01 would give 0.02 and is raised to 0.15.
    const double pressure =
        m.stylus && std::isfinite(m.pressure) ? std::clamp(2 * m.pressure, 0.15, 2.0) : 1.0;
    s.p.push_back({fraction(m.x), fraction(m.y), pressure});
  }
  return s;
}

void inkSet(model::Sheet& sheet, int side, int panel, std::vector<model::Stroke> strokes,
            std::optional<std::string> picture) {
  auto& inks = sheet.sides.at(static_cast<size_t>(side)).ink;
  // An empty picture text counts as no picture, so it does not keep an entry alive by itself.
  if (strokes.empty() && !(picture && !picture->empty())) {
    inks.erase(panel);
    return;
  }
  model::Ink& entry = inks[panel];
  entry.l = std::move(strokes);
  entry.m = std::move(picture);
}

MarkupEditor::MarkupEditor(const model::Zine& zine, int n) : zineKey_(zine.openKey) {
  // The ink is copied before any edit, by sheet and then by side; putBack() relies on the same
  // order.
  for (const model::Sheet& sheet : zine.sheets) {
    opened_.emplace_back();
    for (const model::SheetSide& side : sheet.sides) opened_.back().push_back(side.ink);
  }
  go(zine, n);
}

void MarkupEditor::go(const model::Zine& zine, int n) {
  const std::vector<model::Page> pages = model::zinePages(zine);
  // Checked before any member is set, so a refused page number leaves the editor on the page it
  // had.
  if (n < 1 || n > static_cast<int>(pages.size())) throw Error(tx("No such page."));
  n_ = n;
  at_ = pages[static_cast<size_t>(n - 1)];
  const auto& inks = zine.sheets[static_cast<size_t>(at_.z)].sides[static_cast<size_t>(at_.si)].ink;
  auto it = inks.find(at_.i);
  strokes_ = it == inks.end() ? std::vector<model::Stroke>{} : it->second.l;
  picture_ = it == inks.end() ? std::nullopt : it->second.m;
  // The stacks hold the former page's strokes; if they stayed, an undo would write those onto the
  // new page.
  undo_.clear();
  redo_.clear();
}

model::Ink MarkupEditor::ink(const std::optional<model::Stroke>& extra) const {
  model::Ink out;
  out.l = strokes_;
  if (extra) out.l.push_back(*extra);
  out.m = picture_;
  return out;
}

void MarkupEditor::set(model::Zine& zine) {
  inkSet(zine.sheets.at(static_cast<size_t>(at_.z)), at_.si, at_.i, strokes_, picture_);
  changed_ = true;
}

void MarkupEditor::down() {
  undo_.push_back(strokes_);
  redo_.clear();
}

void MarkupEditor::up(model::Zine& zine, const std::optional<model::Stroke>& stroke) {
  if (stroke && !stroke->p.empty()) strokes_.push_back(*stroke);
  // Equal strokes mean that the gesture neither drew nor rubbed out anything. Its entry goes, and
  // the zine is not written or marked as changed.
  if (!undo_.empty() && undo_.back() == strokes_) {
    undo_.pop_back();
    return;
  }
  set(zine);
}

// Takes no undo entry of its own: the one from down() covers every call in the gesture, so down()
// has to come first.
bool MarkupEditor::rub(model::Zine& zine, double x, double y, double w, double h) {
  if (!(w > 0) || !(h > 0)) return false;
  const double shortSide = std::min(w, h);
  const auto touched = [&](const model::Stroke& s) {
    if (s.k == "erase") return false;
    // At 200 × 300 pixels a stroke of width 0.1 is 20 pixels wide, so its reach is 10 + 10 = 20
    // pixels.
    const double reach = 10 + s.w * shortSide / 2;
    return std::any_of(s.p.begin(), s.p.end(), [&](const std::array<double, 3>& pt) {
      // Width and height scale the offsets separately, which keeps the reach a circle on screen
      // though the page is not square.
      return std::hypot((pt[0] - x) * w, (pt[1] - y) * h) <= reach;
    });
  };
  const size_t before = strokes_.size();
  strokes_.erase(std::remove_if(strokes_.begin(), strokes_.end(), touched), strokes_.end());
  if (strokes_.size() == before) return false;
  redo_.clear();
  set(zine);
  return true;
}

void MarkupEditor::stepUndo(model::Zine& zine) {
  if (undo_.empty()) return;
  // The present strokes go onto the other stack before they are replaced, or stepRedo() could not
  // bring them back. The picture is not part of the stacks and stays.
  redo_.push_back(strokes_);
  strokes_ = undo_.back();
  undo_.pop_back();
  set(zine);
}

void MarkupEditor::stepRedo(model::Zine& zine) {
  if (redo_.empty()) return;
  undo_.push_back(strokes_);
  strokes_ = redo_.back();
  redo_.pop_back();
  set(zine);
}

void MarkupEditor::putBack(model::Zine& zine) const {
  // Sheets and sides are matched by position, and those beyond the kept ones keep their present
  // ink.
  for (size_t z = 0; z < zine.sheets.size() && z < opened_.size(); ++z)
    for (size_t s = 0; s < zine.sheets[z].sides.size() && s < opened_[z].size(); ++s)
      zine.sheets[z].sides[s].ink = opened_[z][s];
}

}  // namespace qf::editor
