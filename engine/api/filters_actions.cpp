// The side panel's Filters section and the Filters window: what they show,
// and the window's working stack that the sheets behind it are drawn with.
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/api/args.h"
#include "engine/api/engine_state.h"
#include "engine/editor/panel/filters_panel.h"
#include "engine/error.h"
#include "engine/i18n/tx.h"
#include "engine/looks/copy_cache.h"
#include "engine/looks/look_stack.h"
#include "engine/model/split_frames.h"

namespace qf::api {

using nlohmann::json;
namespace panel = editor::panel;
using panel::FilterScope;

namespace {

// The selected frame part on the current side when it holds a photo.
const model::Frame* photoPart(const editor::EditorState& ed) {
  // Answers null unless the selection is a part whose panel exists on the shown side and which
  // holds a photo itself: a split part or one with an empty id does not count. The pointer leads
  // into the editor's zine, so it is good only while that zine stays unchanged.
  const model::Sheet* s = ed.currentSheet();
  const auto& sel = ed.work.sel;
  if (!s || !sel.isPart()) return nullptr;
  const auto& frames = s->sides[static_cast<size_t>(s->shownSide)].frames;
  if (sel.panel >= static_cast<int>(frames.size())) return nullptr;
  const model::Frame* part = model::frAt(frames[static_cast<size_t>(sel.panel)], sel.path);
  return part && !part->split() && !part->id.empty() ? part : nullptr;
}

// The scope asked for; "photo" falls back to the zine without a selected photo.
FilterScope scopeOf(const json& a, const model::Frame* part) {
  // Without a scope the selection decides: photo if there is one, else the zine. A photo scope
  // asked for with no photo selected also becomes the zine, so a Photo result guarantees that part
  // is not null.
  const json& s = member(a, "scope");
  FilterScope scope = s.is_null() ? (part ? FilterScope::Photo : FilterScope::Zine) : panel::filterScopeOf(stringArg(a, "scope"));
  return scope == FilterScope::Photo && !part ? FilterScope::Zine : scope;
}

// The target points at the zine and the part instead of copying them, so it must not outlive the
// state it was made from.
panel::FilterTarget targetOf(const json& a, const Engine::State& st) {
  const model::Frame* part = photoPart(st.editor);
  const model::Zine& z = st.editor.cur();
  return {scopeOf(a, part), &z, z.sa, part};
}

json panelView(const json& a, const Engine::State& st) {
  // With no zine open the section is null. This comes first because targetOf goes on to read the
  // current zine.
  if (!st.editor.currentZine()) return nullptr;
  panel::FilterTarget t = targetOf(a, st);
  json scopes = json::array();
  // Photo is offered only when a frame with a photo is selected, which matches the fallback in
  // scopeOf.
  if (t.part) scopes.push_back("photo");
  scopes.push_back("sheet");
  scopes.push_back("zine");
  json out = panel::filtersSection(t);
  out["scopes"] = scopes;
  return out;
}

json windowView(const json& a, const Engine::State& st) {
  panel::FilterTarget t = targetOf(a, st);
  // A working copy: the default for a target without a stack and the forced "on" below shape only
  // what the window shows, not the zine.
  json stack = panel::targetStack(t);
  if (stack.is_null()) stack = {{"on", true}, {"m", "all"}, {"ex", json::array()}, {"st", json::array()}};
  stack["on"] = true;
  // The target photo alone, or Pictures with the photos the target shows first.
  json photos = json::array();
  if (t.scope == FilterScope::Photo) {
    // t.part can be read without a check, since scopeOf never leaves Photo without a part.
    for (const auto& p : t.zine->bank)
      if (p.id == t.part->id) photos.push_back({{"id", p.id}, {"name", p.name}, {"placed", true}});
  } else {
    // The sheet number narrows the search to that sheet; -1 stands for the whole zine.
    std::set<std::string> shown = panel::placedPhotos(*t.zine, t.scope == FilterScope::Sheet ? t.sheet : -1);
    // Two lists keep the order of Pictures within each group: with a, b, c, d in the bank and b
    // and d placed, the window gets b, d, a, c.
    json later = json::array();
    for (const auto& p : t.zine->bank) {
      bool placed = shown.count(p.id) > 0;
      (placed ? photos : later).push_back({{"id", p.id}, {"name", p.name}, {"placed", placed}});
    }
    for (const json& p : later) photos.push_back(p);
  }
  return {{"scope", panel::filterScopeName(t.scope)},
          {"sheet", t.sheet},
          {"title", panel::filtersTitle(t)},
          {"apply", panel::filtersApplyLabel(t.scope)},
          {"stack", stack},
          {"photos", photos}};
}

// The window's working stack for the drawing, or none; never part of the zine.
void setWorking(Act& c) {
  // A null "working" clears the stack, so the sheets are drawn with their own filters again.
  const json& w = member(c.a, "working");
  if (w.is_null()) {
    c.st.filtersWorking = nullptr;
    return;
  }
  FilterScope scope = panel::filterScopeOf(stringArg(w, "scope"));
  const model::Frame* part = photoPart(c.st.editor);
  // Refuses where scopeOf would fall back to the zine: a working stack meant for one photo must
  // not end up drawn over everything.
  if (scope == FilterScope::Photo && !part) throw Error(tx("Select a frame with a photo first."));
  const model::Zine& z = c.st.editor.cur();
  const auto& sel = c.st.editor.work.sel;
  // Records sheet, side, panel and path as they are now; a later change of selection does not move
  // the stack until the next call. Without a selected photo the panel is -1 and the path empty.
  // The stack passes through fxClean, so the drawing gets it in cleaned form.
  c.st.filtersWorking = {{"scope", panel::filterScopeName(scope)},
                         {"sheet", z.sa},
                         {"side", z.sheets[static_cast<size_t>(z.sa)].shownSide},
                         {"panel", part ? sel.panel : -1},
                         {"path", part ? sel.path : std::string()},
                         {"stack", model::fxClean(member(w, "stack"))}};
}

}  // namespace

// Only filters.working changes state; the views get it as const and just compute answers.
void registerFiltersActions(Actions& actions, Views& views) {
  actions["filters.working"] = setWorking;

  views["filters.panel"] = panelView;
  views["filters.window"] = windowView;
  views["filters.cards"] = [](const json&, const Engine::State& st) { return panel::filterCards(st.settings); };
  // Works on the entry sent along, not on one looked up in the zine, so an entry still being
  // edited can be shown.
  views["filters.editor"] = [](const json& a, const Engine::State& st) {
    return panel::filterEditor(arg(a, "entry"), st.settings);
  };
  // A stack that is not in force gives an empty key. Cleaning comes first, so the key is built
  // from the cleaned form, not from the raw request.
  views["filters.key"] = [](const json& a, const Engine::State&) {
    model::Look fx = model::fxClean(arg(a, "fx"));
    return json(looks::inForce(fx) ? looks::stackKey(fx) : std::string());
  };
  // "preview" may be left out and then counts as 0; the other three are read as required
  // arguments.
  views["filters.copyWidth"] = [](const json& a, const Engine::State&) {
    return json(looks::copyWidth(numberArg(a, "need"), static_cast<int>(indexArg(a, "natural")), flagArg(a, "screen"),
                                 static_cast<int>(indexArgOr(a, "preview", 0))));
  };
  // The time and the random source come with the request, so the id depends on what the caller
  // sends. The entry is only returned; nothing is stored in the settings here.
  views["filters.newFilter"] = [](const json& a, const Engine::State& st) {
    model::Random rnd = rndArg(a);
    return panel::newFilterEntry(st.settings, model::uid(nowArg(a), rnd));
  };
}

}  // namespace qf::api
