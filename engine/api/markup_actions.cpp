// The markup editor: opening it on a page, its gestures, its own stroke undo,
// moving between pages and closing with or without the changes.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/api/args.h"
#include "engine/api/engine_state.h"
#include "engine/editor/markup_editor.h"
#include "engine/error.h"
#include "engine/i18n/tx.h"
#include "engine/model/geometry.h"
#include "engine/model/reading_order.h"

namespace qf::api {

using nlohmann::json;

namespace {

// The editor, while its zine is the current one.
editor::MarkupEditor& session(Engine::State& st) {
  // Every gesture and undo step goes through here, so none can reach a zine other than the one the
  // editor was opened on.
  if (!st.markup || !st.markup->on(st.editor.currentZine())) throw Error(tx("The markup editor is not open."));
  return *st.markup;
}

// The selected frame's page, else the first page of the current side.
int pageToOpen(const Engine::State& st) {
  const model::Zine& z = st.editor.cur();
  const model::Sheet& sheet = z.sheets.at(static_cast<size_t>(z.sa));
  const int panel = st.editor.work.sel.isPart() ? st.editor.work.sel.panel : -1;
  // Page numbers start at 1, which leaves 0 free to mean that no page was found yet.
  int first = 0;
  for (const model::Page& p : model::zinePages(z)) {
    // Only pages on the current sheet's shown side qualify. The one on the selected panel wins at
    // once; otherwise the lowest in reading order is kept, as with no selection, where panel is -1
    // and matches nothing.
    if (p.z != z.sa || p.si != sheet.shownSide) continue;
    if (p.i == panel) return p.n;
    if (!first) first = p.n;
  }
  if (!first) throw Error(tx("No such page."));
  return first;
}

json markupView(const json&, const Engine::State& st) {
  const model::Zine* z = st.editor.currentZine();
  // An editor left open on another zine reads as closed, so the view is null.
  if (!st.markup || !st.markup->on(z)) return nullptr;
  const editor::MarkupEditor& m = *st.markup;
  const model::Page& p = m.where();
  const model::PanelGeo g = model::pgGeo(z->sheets.at(static_cast<size_t>(p.z)), p.si, p.i);
  const size_t pages = model::zinePages(*z).size();
  return {{"page", m.page()},  {"pages", pages},        {"sheet", p.z},        {"side", p.si},
          {"panel", p.i},      {"w", g.w},              {"h", g.h},            {"undo", m.canUndo()},
          {"redo", m.canRedo()}, {"tool", editor::markupToolJson(editor::markupTool(st.settings.value("mkT", json())))}};
}

// The ids of the markup pictures the current zine's pages name.
json picturesView(const json&, const Engine::State& st) {
  // Ids without an entry in the zine's mk are skipped. A picture named by two pages is listed
  // twice.
  json ids = json::array();
  const model::Zine& z = st.editor.cur();
  for (const model::Sheet& sheet : z.sheets)
    for (const model::SheetSide& side : sheet.sides)
      for (const auto& entry : side.ink)
        if (entry.second.m && z.mk.contains(*entry.second.m)) ids.push_back(*entry.second.m);
  return ids;
}

// One markup picture's PNG as a data: URL, or null.
json pictureView(const json& a, const Engine::State& st) {
  const json& mk = st.editor.cur().mk;
  auto it = mk.find(stringArg(a, "id"));
  // An unknown id, an entry that is not an object and a png that is not a string all give null
  // rather than an error.
  if (it == mk.end() || !it->is_object()) return nullptr;
  const json& png = member(*it, "png");
  return png.is_string() ? png : json();
}

void openAction(Act& c) {
  const model::Zine& z = c.st.editor.cur();
  // Only an editor on this same zine blocks opening; one left behind on another zine is replaced
  // by emplace() below.
  if (c.st.markup && c.st.markup->on(&z)) throw Error(tx("The markup editor is already open."));
  int n = c.a.contains("page") ? static_cast<int>(indexArg(c.a, "page")) : pageToOpen(c.st);
  // Closes off earlier edits first, so they don't end up in the markup's undo step. The page is
  // worked out before this, so a failure there records nothing.
  c.st.editor.checkpoint();
  c.st.markup.emplace(z, n);
}

void goAction(Act& c) {
  editor::MarkupEditor& m = session(c.st);
  long by = indexArg(c.a, "by");
  // The move is relative: by -1 on page 1 asks for page 0, which is refused.
  m.go(c.st.editor.cur(), m.page() + static_cast<int>(by));
}

void toolAction(Act& c) {
  json& mkT = c.st.settings["mkT"];
  // A choice that is refused throws before the assignment, so the stored tool stays as it was.
  mkT = editor::markupToolJson(editor::chooseTool(editor::markupTool(mkT), arg(c.a, "choice")));
  c.settingsChanged = true;
}

void downAction(Act& c) { session(c.st).down(); }

void upAction(Act& c) {
  editor::MarkupEditor& m = session(c.st);
  // Without "pts" the stroke stays empty, yet up() still runs to end the gesture that down()
  // began. With points, the stroke takes the tool stored at this moment.
  std::optional<model::Stroke> stroke;
  if (c.a.contains("pts")) stroke = editor::gestureStroke(editor::markupTool(c.st.settings.value("mkT", json())), editor::markupSamples(arg(c.a, "pts")));
  m.up(c.st.editor.cur(), stroke);
}

void rubAction(Act& c) {
  c.answer["rubbed"] = session(c.st).rub(c.st.editor.cur(), numberArg(c.a, "x"), numberArg(c.a, "y"),
                                         numberArg(c.a, "w"), numberArg(c.a, "h"));
}

void closeAction(Act& c) {
  // Must come before session(), which would throw here. Putting pages back now would write them
  // into the wrong zine.
  if (c.st.markup && !c.st.markup->on(c.st.editor.currentZine())) {
    c.st.markup.reset();  // its zine is no longer in front: nothing of it to put back here
    c.answer["redraw"] = true;
    return;
  }
  editor::MarkupEditor& m = session(c.st);
  // Cancelling restores the touched pages and records no step. Otherwise all strokes since opening
  // become one undo step named "Markup", and only if something changed.
  if (flagArgOr(c.a, "cancel", false)) {
    m.putBack(c.st.editor.cur());
  } else if (m.changed()) {
    c.st.editor.checkpoint(tx("Markup"));
    c.answer["changed"] = true;
  }
  c.st.markup.reset();
  c.answer["redraw"] = true;
}

}  // namespace

void registerMarkupActions(Actions& actions, Views& views) {
  views["markup"] = markupView;
  views["markup.pictures"] = picturesView;
  views["markup.picture"] = pictureView;
  actions["markup.open"] = openAction;
  actions["markup.go"] = goAction;
  actions["markup.tool"] = toolAction;
  actions["markup.down"] = downAction;
  actions["markup.up"] = upAction;
  actions["markup.rub"] = rubAction;
  // These step through the open editor's own strokes, apart from the zine's undo, which sees the
  // whole session as one step.
  actions["markup.undo"] = [](Act& c) { session(c.st).stepUndo(c.st.editor.cur()); };
  actions["markup.redo"] = [](Act& c) { session(c.st).stepRedo(c.st.editor.cur()); };
  actions["markup.close"] = closeAction;
}

}  // namespace qf::api
