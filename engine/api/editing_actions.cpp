// Undo, the selection and the frame operations on the current side, and the
// sheet tool behind Engine::pointer.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/api/args.h"
#include "engine/api/engine_state.h"
#include "engine/editor/gestures/frame_ops.h"
#include "engine/editor/gestures/sheet_tool.h"
#include "engine/editor/lists.h"
#include "engine/error.h"
#include "engine/i18n/tx.h"

namespace qf::api {

using nlohmann::json;
using editor::gestures::Selection;

namespace {

void restored(Act& c, const std::optional<editor::UndoHistory::Restored>& r) {
  if (!r) return;
  c.answer["toast"] = r->message;
  c.answer["sheet"] = r->sheet;
  if (r->side) c.answer["side"] = *r->side;
  c.answer["redraw"] = true;
}

// A frame operation that does not apply changes nothing and answers done: false.
void frameOp(Act& c, bool done) {
  c.answer["done"] = done;
  c.answer["selection"] = editor::gestures::selectionJson(c.st.editor);
  c.answer["redraw"] = true;
}

editor::gestures::ToolContext toolContext(const Engine::State& st) {
  editor::gestures::ToolContext cx;
  cx.fonts = editor::switchedOn(member(st.settings, "f"));
  return cx;
}

}  // namespace

void registerEditingActions(Actions& actions, Views& views) {
  actions["checkpoint"] = [](Act& c) {
    // While the markup editor is open its strokes become one step when it closes.
    if (c.st.markup && c.st.markup->on(c.st.editor.currentZine())) {
      c.answer["step"] = false;
      return;
    }
    const json& label = member(c.a, "label");
    auto r = c.st.editor.checkpoint(label.is_string() ? label.get<std::string>() : std::string());
    c.answer["step"] = r.step;
    if (r.pictures) c.answer["pictures"] = true;
  };
  actions["undo"] = [](Act& c) { restored(c, c.st.editor.undo()); };
  actions["redo"] = [](Act& c) { restored(c, c.st.editor.redo()); };

  actions["frame.select"] = [](Act& c) {
    Selection sel;
    if (c.a.contains("text")) {
      sel.text = static_cast<int>(indexArg(c.a, "text"));
      if (sel.text < 0) return frameOp(c, false);
    } else if (c.a.contains("panel")) {
      sel.panel = static_cast<int>(indexArg(c.a, "panel"));
      if (sel.panel < 0) return frameOp(c, false);
      sel.path = member(c.a, "path").is_string() ? c.a["path"].get<std::string>() : "";
    }
    frameOp(c, editor::gestures::select(c.st.editor, sel));
  };
  actions["frame.split"] = [](Act& c) {
    std::string dir = stringArg(c.a, "dir");
    frameOp(c, dir.size() == 1 && editor::gestures::splitPart(c.st.editor, dir[0]));
  };
  actions["frame.join"] = [](Act& c) { frameOp(c, editor::gestures::joinPart(c.st.editor)); };
  actions["frame.clear"] = [](Act& c) { frameOp(c, editor::gestures::removePhoto(c.st.editor)); };
  actions["frame.copy"] = [](Act& c) { frameOp(c, editor::gestures::copyPhoto(c.st.editor)); };
  actions["frame.paste"] = [](Act& c) { frameOp(c, editor::gestures::pastePhoto(c.st.editor)); };
  actions["frame.menu"] = [](Act& c) { frameOp(c, editor::gestures::runMenuItem(c.st.editor, stringArg(c.a, "id"))); };

  // {op: reset|fill|fit|flip, w?, h?}: w × h is the part's drawn size, for "fit".
  actions["frame.crop"] = [](Act& c) {
    double w = c.a.contains("w") ? numberArg(c.a, "w") : 0, h = c.a.contains("h") ? numberArg(c.a, "h") : 0;
    frameOp(c, editor::gestures::cropButton(c.st.editor, stringArg(c.a, "op"), w, h));
  };
  // The natural sizes of photos, which crop protection, the selection box
  // and the links across two pages need: {sizes: {id: {w, h}}}. Answers
  // redraw when older spreads were linked now that their photo is known.
  actions["photo.sizes"] = [](Act& c) {
    const json& sizes = arg(c.a, "sizes");
    if (!sizes.is_object()) throw Error(tx("Argument {0} must be an object.", {"sizes"}));
    for (auto it = sizes.begin(); it != sizes.end(); ++it) {
      double w = numberArg(it.value(), "w"), h = numberArg(it.value(), "h");
      if (w > 0 && h > 0) c.st.editor.work.photoSizes[it.key()] = {w, h};
    }
    if (c.st.editor.recoverSpans()) c.answer["redraw"] = true;
  };

  views["drawState"] = [](const json& args, const Engine::State& st) -> json {
    draw::DrawState d = editor::gestures::drawState(st.editor, static_cast<int>(indexArg(args, "sheet")),
                                                    static_cast<int>(indexArg(args, "side")),
                                                    args.contains("k") ? numberArg(args, "k") : 1);
    auto part = [](const draw::PartRef& r) -> json {
      return r.set() ? json{{"panel", r.panel}, {"path", r.path}} : json();
    };
    json out = {{"selPart", part(d.selPart)}, {"selText", d.selText}, {"drop", part(d.drop)},
                {"carried", part(d.carried)}, {"divLine", part(d.divLine)}, {"divDragging", d.divDragging},
                {"divSnapped", d.divSnapped}, {"snapV", d.snapV}, {"snapH", d.snapH}, {"active", d.active},
                {"dragging", d.dragging}, {"splitPanel", d.splitPanel}};
    return out;
  };
  views["selection"] = [](const json&, const Engine::State& st) -> json {
    return {{"selection", editor::gestures::selectionJson(st.editor)},
            {"state", editor::gestures::activePath(st.editor.work)}};
  };
  views["undo"] = [](const json&, const Engine::State& st) -> json {
    const editor::UndoHistory* h = st.editor.history();
    return {{"undo", h ? h->undoSize() : 0}, {"redo", h ? h->redoSize() : 0}};
  };
}

json pointerEvent(Engine::State& st, const json& event) {
  editor::gestures::SheetEvent ev = editor::gestures::readEvent(sheetEventOfPage(st, event));
  try {
    editor::gestures::Effects fx = editor::gestures::handle(st.editor, ev, toolContext(st));
    return editor::gestures::effectsJson(fx, st.editor);
  } catch (...) {
    // A gesture that failed halfway is dropped, so the next event starts clean.
    st.editor.work.state = editor::gestures::Idle{};
    throw;
  }
}

}  // namespace qf::api
