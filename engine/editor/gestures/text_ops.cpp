/*
 * Adds, deletes and restyles texts on the side being shown. The selection in `ed.work.sel` holds
 * only an index into that side's texts, so each operation looks the text up afresh, and adding or
 * deleting must also update the selection.
 */
#include "engine/editor/gestures/text_ops.h"

#include "engine/editor/panel/text_panel.h"
#include "engine/error.h"
#include "engine/i18n/tx.h"
#include "engine/model/geometry.h"

namespace qf::editor::gestures {

const model::Text* selectedText(const EditorState& ed) {
  const model::Sheet* s = ed.currentSheet();
  int i = ed.work.sel.text;
  if (!s || i < 0) return nullptr;
  const auto& texts = s->sides[static_cast<size_t>(s->shownSide)].texts;
  // A text can be removed while still selected, so an index past the end gives nullptr.
  return i < static_cast<int>(texts.size()) ? &texts[static_cast<size_t>(i)] : nullptr;
}

model::Text* selectedText(EditorState& ed) {
  return const_cast<model::Text*>(selectedText(static_cast<const EditorState&>(ed)));
}

bool addText(EditorState& ed, const std::string& font) {
  model::Sheet* s = ed.currentSheet();
  const Selection& sel = ed.work.sel;
  if (!s || !sel.isPart()) return false;
  auto& side = s->sides[static_cast<size_t>(s->shownSide)];
  if (sel.panel >= static_cast<int>(side.frames.size())) return false;
  int panel = sel.panel;
  // On a unit-sized sheet the cell comes out in fractions, as text positions are stored: the first
  // of four equal panels centres at x = 0.125.
  model::Rect cell = model::panelRect(*s, panel, 1, 1);
  model::Text text;
  text.x = cell.x + cell.w / 2;
  text.y = cell.y + cell.h / 2;
  text.rot = model::panelTurn(*s, s->shownSide, panel);
  // Keeps the turn at 180 or below: 270 becomes -90.
  if (text.rot > 180) text.rot -= 360;
  text.font = font;
  side.texts.push_back(text);
  // Drops the part, so that only the text is selected; `sel` refers to this same object.
  ed.work.sel = {};
  ed.work.sel.text = static_cast<int>(side.texts.size() - 1);
  return true;
}

void newText(EditorState& ed, const std::string& font, std::string colour) {
  ed.curSide();  // refuses without an open zine
  if (!ed.work.sel.isPart()) {
    ed.work.reset();
    ed.work.sel.panel = 0;
  }
  if (!addText(ed, font)) throw Error(tx("No zine is open."));
  panel::newTextLook(*selectedText(ed), std::move(colour));
}

bool deleteText(EditorState& ed) {
  if (!selectedText(ed)) return false;
  auto& texts = ed.curSide().texts;
  texts.erase(texts.begin() + ed.work.sel.text);
  // Later texts have moved down one place, so the old index would select a neighbour.
  ed.work.reset();
  return true;
}

std::string stepTextFace(EditorState& ed, const std::vector<std::string>& faces, int dir) {
  model::Text* t = selectedText(ed);
  if (!t) return {};
  std::string next = panel::stepFont(t->font, faces, dir);
  if (!next.empty()) t->font = next;
  return next;
}

}  // namespace qf::editor::gestures
