// The side panel's Filters section, the Filters window's target and the
// user's own filters and favourites.
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/api/args.h"
#include "engine/api/engine_state.h"
#include "engine/editor/own_filters.h"
#include "engine/editor/settings.h"
#include "engine/editor/panel/filters_panel.h"
#include "engine/error.h"
#include "engine/i18n/tx.h"
#include "engine/model/split_frames.h"

namespace qf::api {

using nlohmann::json;
namespace panel = editor::panel;
using panel::FilterScope;

namespace {

// The selected frame part on the current side when it holds a photo; const
// for the views, changeable for the actions.
template <class Editor>
auto photoPart(Editor& ed) -> decltype(model::frAt(ed.curSide().frames[0], "")) {
  auto* s = ed.currentSheet();
  const auto& sel = ed.work.sel;
  if (!s || !sel.isPart()) return nullptr;
  auto& frames = s->sides[static_cast<size_t>(s->shownSide)].frames;
  if (sel.panel >= static_cast<int>(frames.size())) return nullptr;
  auto* part = model::frAt(frames[static_cast<size_t>(sel.panel)], sel.path);
  return part && !part->split() && !part->id.empty() ? part : nullptr;
}

// The scope asked for; "photo" falls back to the zine without a selected photo.
FilterScope scopeOf(const json& a, const model::Frame* part) {
  const json& s = member(a, "scope");
  FilterScope scope = s.is_null() ? (part ? FilterScope::Photo : FilterScope::Zine) : panel::filterScopeOf(stringArg(a, "scope"));
  return scope == FilterScope::Photo && !part ? FilterScope::Zine : scope;
}

panel::FilterTarget targetOf(const json& a, const Engine::State& st) {
  const model::Frame* part = photoPart(st.editor);
  const model::Zine& z = st.editor.cur();
  return {scopeOf(a, part), &z, z.sa, part};
}

json panelView(const json& a, const Engine::State& st) {
  if (!st.editor.currentZine()) return nullptr;
  panel::FilterTarget t = targetOf(a, st);
  json scopes = json::array();
  if (t.part) scopes.push_back("photo");
  scopes.push_back("sheet");
  scopes.push_back("zine");
  json out = panel::filtersSection(t);
  out["scopes"] = scopes;
  return out;
}

json windowView(const json& a, const Engine::State& st) {
  panel::FilterTarget t = targetOf(a, st);
  json stack = panel::targetStack(t);
  if (stack.is_null()) stack = {{"on", true}, {"m", "all"}, {"ex", json::array()}, {"st", json::array()}};
  stack["on"] = true;
  // The target photo alone, or Pictures with the photos the target shows first.
  json photos = json::array();
  if (t.scope == FilterScope::Photo) {
    for (const auto& p : t.zine->bank)
      if (p.id == t.part->id) photos.push_back({{"id", p.id}, {"name", p.name}, {"placed", true}});
  } else {
    std::set<std::string> shown = panel::placedPhotos(*t.zine, t.scope == FilterScope::Sheet ? t.sheet : -1);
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

struct Target {
  model::Zine* zine;
  int sheet;
  model::Frame* part;
  FilterScope scope;
};

Target target(Act& c) {
  model::Frame* part = photoPart(c.st.editor);
  model::Zine& z = c.st.editor.cur();
  FilterScope scope = panel::filterScopeOf(stringArg(c.a, "scope"));
  if (scope == FilterScope::Photo && !part) throw Error(tx("Select a frame with a photo first."));
  return {&z, z.sa, part, scope};
}

void setStack(Act& c) {
  Target t = target(c);
  panel::setTargetStack(*t.zine, t.sheet, t.part, t.scope, member(c.a, "fx"));
  c.answer["redraw"] = true;
}

void clearStack(Act& c) {
  Target t = target(c);
  panel::clearTargetStack(*t.zine, t.sheet, t.part, t.scope);
  c.answer["redraw"] = true;
}

void switchStack(Act& c) {
  Target t = target(c);
  panel::switchTargetStack(*t.zine, t.sheet, t.part, t.scope, flagArg(c.a, "on"));
  c.answer["redraw"] = true;
}

void saveFilter(Act& c) {
  model::Random rnd = rndArg(c.a);
  std::string id = "u" + model::uid(nowArg(c.a), rnd);
  editor::SavedFilter saved =
      editor::saveOwnFilter(c.st.settings, stringArg(c.a, "n"), stringArg(c.a, "from"), member(c.a, "p"), id);
  c.st.settings = saved.settings;
  c.settingsChanged = true;
  c.answer["id"] = saved.id;
  c.answer["n"] = saved.name;
  c.answer["toast"] = tx("Saved “{0}” to My filters", {saved.name});
}

void updateFilter(Act& c) {
  std::string name = editor::filterName(stringArg(c.a, "n"));
  c.st.settings = editor::updateOwnFilter(c.st.settings, stringArg(c.a, "id"), name, member(c.a, "p"));
  c.settingsChanged = true;
  c.answer["n"] = name;
  c.answer["toast"] = tx("Updated “{0}”", {name});
}

void deleteFilter(Act& c) {
  std::string id = stringArg(c.a, "id");
  if (!flagArgOr(c.a, "confirmed", false)) {
    std::string name;
    for (const json& e : editor::setting(c.st.settings, "fxc"))
      if (e.is_object() && e.value("id", std::string()) == id) name = e.value("n", std::string());
    c.answer["ask"] = {{"title", tx("Delete “{0}” from My filters? Zines that use it keep their copy.", {name})},
                       {"button", tx("Delete")}};
    return;
  }
  c.st.settings = editor::deleteOwnFilter(c.st.settings, id);
  c.settingsChanged = true;
}

void starFilter(Act& c) {
  c.st.settings = editor::favourite(c.st.settings, stringArg(c.a, "id"), flagArg(c.a, "on"));
  c.settingsChanged = true;
}

// The window's working stack for the drawing, or none; never part of the zine.
void setWorking(Act& c) {
  const json& w = member(c.a, "working");
  if (w.is_null()) {
    c.st.filtersWorking = nullptr;
    return;
  }
  FilterScope scope = panel::filterScopeOf(stringArg(w, "scope"));
  const model::Frame* part = photoPart(c.st.editor);
  if (scope == FilterScope::Photo && !part) throw Error(tx("Select a frame with a photo first."));
  c.st.filtersWorking = {{"scope", panel::filterScopeName(scope)},
                         {"sheet", c.st.editor.cur().sa},
                         {"photo", part ? part->id : std::string()},
                         {"stack", model::fxClean(member(w, "stack"))}};
}

}  // namespace

void registerFiltersActions(Actions& actions, Views& views) {
  actions["filters.set"] = setStack;
  actions["filters.clear"] = clearStack;
  actions["filters.on"] = switchStack;
  actions["filters.save"] = saveFilter;
  actions["filters.update"] = updateFilter;
  actions["filters.delete"] = deleteFilter;
  actions["filters.favourite"] = starFilter;
  actions["filters.working"] = setWorking;

  views["filters.panel"] = panelView;
  views["filters.window"] = windowView;
}

}  // namespace qf::api
