// The Selection section for a text and the text tool: the section's view,
// its fields, deleting, stepping the type face and adding a new text.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/api/args.h"
#include "engine/api/engine_state.h"
#include "engine/draw/ink_for.h"
#include "engine/editor/gestures/sheet_tool.h"
#include "engine/editor/gestures/text_ops.h"
#include "engine/editor/lists.h"
#include "engine/editor/panel/font_menu.h"
#include "engine/editor/panel/text_panel.h"
#include "engine/error.h"
#include "engine/i18n/tx.h"

namespace qf::api {

using nlohmann::json;
namespace panel = editor::panel;
using editor::panel::faceLabel;

namespace {

model::Text& requireText(Act& c) {
  model::Text* t = editor::gestures::selectedText(c.st.editor);
  if (!t) throw Error(tx("Select a text first."));
  return *t;
}

std::vector<std::string> faces(const Engine::State& st) { return editor::switchedOn(member(st.settings, "f")); }

void changed(Act& c) {
  c.answer["done"] = true;
  c.answer["redraw"] = true;
}

// The colour for a new text from its page drawn small by the caller:
// {ink: [r, g, b, a, …], iw, ih}. Without pixels, or with pixels that do not
// fit the size, the light page's ink.
std::string newTextColour(const json& a) {
  const json& px = member(a, "ink");
  if (!px.is_array()) return draw::inkFor(nullptr, 0, 0);
  long w = indexArgOr(a, "iw", 0), h = indexArgOr(a, "ih", 0);
  if (w <= 0 || h <= 0 || w > 512 || h > 512 || px.size() != static_cast<size_t>(w * h * 4))
    return draw::inkFor(nullptr, 0, 0);
  std::vector<uint8_t> rgba;
  rgba.reserve(px.size());
  for (const json& v : px)
    rgba.push_back(v.is_number() ? static_cast<uint8_t>(std::clamp(v.get<double>(), 0.0, 255.0)) : 0);
  return draw::inkFor(rgba.data(), static_cast<int>(w), static_cast<int>(h));
}

json textView(const Engine::State& st) {
  const editor::EditorState& ed = st.editor;
  const model::Text* selected = editor::gestures::selectedText(ed);
  if (!selected) return nullptr;
  const model::Text& t = *selected;
  const model::Sheet* s = ed.currentSheet();
  int i = ed.work.sel.text;

  json out = panel::textValues(t);
  out["text"] = i;
  out["header"] = tx("Text");
  out["line"] = panel::textHeaderLine(t.t);
  out["fonts"] = panel::fontMenu(faces(st), t.font);
  static const char* const names[] = {"Thin", "Light", "Regular", "Semibold", "Bold"};
  json weights = json::array();
  const auto& ws = panel::fontWeights();
  for (size_t k = 0; k < ws.size() && k < 5; ++k) weights.push_back({{"w", ws[k]}, {"label", tx(names[k])}});
  out["weights"] = weights;
  json ranges = json::object();
  for (const panel::TextField& f : panel::textFields())
    if (f.kind == panel::TextKind::Number)
      ranges[f.key] = {{"min", f.range.min}, {"max", f.range.max}, {"step", f.range.step}};
  out["ranges"] = ranges;
  // The measured box in millimetres as last drawn, for the in-place editor.
  double bw = 0, bh = 0;
  auto bySheet = ed.work.textBoxes.find(s->undoKey);
  if (bySheet != ed.work.textBoxes.end()) {
    auto bySide = bySheet->second.find(s->shownSide);
    if (bySide != bySheet->second.end() && i < static_cast<int>(bySide->second.size())) {
      bw = bySide->second[static_cast<size_t>(i)].w;
      bh = bySide->second[static_cast<size_t>(i)].h;
    }
  }
  out["box"] = {{"w", bw}, {"h", bh}};
  out["x"] = t.x;
  out["y"] = t.y;
  out["pw"] = s->pw;
  out["ph"] = s->ph;
  out["sheet"] = ed.currentZine()->sa;
  return out;
}

}  // namespace

void registerTextPanelActions(Actions& actions, Views& views) {
  // The selected text as the section shows it, or null with no text selected.
  views["panel.text"] = [](const json&, const Engine::State& st) -> json { return textView(st); };

  // The page a new text would go on and the surface to draw it on small, so
  // the page can hand "text.new" its pixels: {sheet, side, panel, px, w, h}.
  views["text.inkPage"] = [](const json&, const Engine::State& st) -> json {
    const model::Sheet* s = st.editor.currentSheet();
    if (!s) return nullptr;
    int panel = st.editor.work.sel.isPart() ? st.editor.work.sel.panel : 0;
    draw::PageSurface size = draw::pageSize(*s, s->shownSide, panel, draw::kInkPagePx);
    return {{"sheet", st.editor.currentZine()->sa}, {"side", s->shownSide}, {"panel", panel},
            {"px", draw::kInkPagePx}, {"w", size.w}, {"h", size.h}};
  };

  // {field, value}: one field of the selected text.
  actions["text.set"] = [](Act& c) {
    model::Text& t = requireText(c);
    panel::setTextField(t, stringArg(c.a, "field"), arg(c.a, "value"));
    changed(c);
  };

  actions["text.delete"] = [](Act& c) {
    if (!editor::gestures::deleteText(c.st.editor)) throw Error(tx("Select a text first."));
    changed(c);
    c.answer["selection"] = editor::gestures::selectionJson(c.st.editor);
  };

  // {dir: -1 | 1}: the previous or next switched-on face, with its label as the message.
  actions["text.step"] = [](Act& c) {
    requireText(c);
    long dir = indexArg(c.a, "dir");
    if (dir != -1 && dir != 1) throw Error(tx("Argument {0} must be -1 or 1.", {"dir"}));
    std::string next = editor::gestures::stepTextFace(c.st.editor, faces(c.st), static_cast<int>(dir));
    if (next.empty()) throw Error(tx("No type faces are switched on."));
    c.answer["font"] = next;
    c.answer["toast"] = faceLabel(next);
    changed(c);
  };

  // "+ Text": a new text on the selected frame's panel, or on panel 0, which
  // becomes the selection. {ink, iw, ih}: that page drawn small, for its colour.
  actions["text.new"] = [](Act& c) {
    std::vector<std::string> on = faces(c.st);
    editor::gestures::newText(c.st.editor, on.empty() ? std::string() : on.front(), newTextColour(c.a));
    changed(c);
    c.answer["text"] = c.st.editor.work.sel.text;
    c.answer["selection"] = editor::gestures::selectionJson(c.st.editor);
  };
}

}  // namespace qf::api
