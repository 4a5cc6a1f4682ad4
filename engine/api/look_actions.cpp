// Looks: the catalogue of presets and own filters, the stacks of a photo, a
// sheet and the zine, and the user's own filters and favourites.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/api/args.h"
#include "engine/api/engine_state.h"
#include "engine/error.h"
#include "engine/i18n/tx.h"
#include "engine/looks/look_params.h"
#include "engine/looks/look_stack.h"
#include "engine/looks/own_filters.h"
#include "engine/looks/presets.h"
#include "engine/model/spans.h"
#include "engine/model/split_frames.h"
#include "engine/model/uid.h"

namespace qf::api {

using nlohmann::json;

namespace {

// Any kind other than Switch and Colour comes out as "number".
const char* kindName(looks::ParamKind k) {
  return k == looks::ParamKind::Switch ? "switch" : k == looks::ParamKind::Colour ? "colour" : "number";
}

// Gathers what a filter picker needs in one answer. Names, descriptions, labels and groups pass
// through tx on each call, while ids, keys and parameter values go out untranslated.
json looksView(const json&, const Engine::State& st) {
  json presets = json::array();
  for (const looks::Preset& p : looks::presets())
    presets.push_back({{"id", p.id}, {"n", tx(p.name)}, {"d", tx(p.description)}, {"p", p.p}});
  json params = json::array();
  for (const looks::ParamRange& r : looks::paramRanges())
    params.push_back({{"k", r.key},
                      {"label", tx(r.label)},
                      {"group", tx(r.group)},
                      {"kind", kindName(r.kind)},
                      {"min", r.min},
                      {"max", r.max},
                      {"step", r.step},
                      {"neutral", r.neutral},
                      {"film", r.filmOnly}});
  // Settings may lack these keys, so own filters and favourites fall back to empty arrays and
  // combine to false.
  const json& s = st.settings;
  return {{"presets", presets},
          {"own", s.contains("fxc") ? s["fxc"] : json::array()},
          {"favourites", s.contains("fxf") ? s["fxf"] : json::array()},
          {"combine", s.value("fxm", false)},
          {"params", params},
          {"defaults", looks::lookDefaults()},
          {"hiddenNote", tx("This preset also has a hidden colour mix (how it renders reds, greens and blues); it is "
                            "kept as it is.")}};
}

// Where a stack lives: the zine, one sheet, or one photo's frame part.
struct Target {
  // Indexes count from zero. A scope leaves the fields it doesn't need at their defaults: the zine
  // keeps sheet at -1, and a sheet keeps panel at -1.
  std::string scope;
  int sheet = -1, side = 0, panel = -1;
  std::string path;
};

// The part a photo target names, in a zine or a const zine.
template <typename Z>
auto* partOf(Z& z, const Target& t) {
  // Nothing is range-checked here, so the indexes must have passed through target() for this same
  // zine. The result can still be null when the path leads nowhere, which target() tests for.
  auto& s = z.sheets[static_cast<size_t>(t.sheet)];
  return model::frAt(s.sides[static_cast<size_t>(t.side)].frames[static_cast<size_t>(t.panel)], t.path);
}

// Turns the arguments of an action or view into a checked target. Scope "zine" returns before any
// index is read, a sheet defaults to the current one, and a photo must also name an existing,
// unsplit frame part that holds a picture.
Target target(const json& a, const editor::EditorState& ed) {
  Target t;
  t.scope = stringArg(a, "scope");
  const model::Zine& z = ed.cur();
  if (t.scope == "zine") return t;
  t.sheet = static_cast<int>(indexArgOr(a, "sheet", z.sa));
  // The message counts from one: index 2 in a zine of two sheets is reported as sheet 3.
  if (t.sheet < 0 || t.sheet >= static_cast<int>(z.sheets.size()))
    throw Error(tx("There is no sheet {0}.", {std::to_string(t.sheet + 1)}));
  if (t.scope == "sheet") return t;
  if (t.scope != "photo") throw Error(tx("A filter goes on a photo, a sheet or the zine."));
  const model::Sheet& s = z.sheets[static_cast<size_t>(t.sheet)];
  const auto& sel = ed.work.sel;
  // The selection stands in only when no panel was passed and the target is the current sheet.
  // Panel and path are then taken from it together, so a passed path is ignored.
  const bool selected = !a.contains("panel") && sel.isPart() && t.sheet == z.sa;
  t.side = static_cast<int>(indexArgOr(a, "side", s.shownSide));
  t.panel = static_cast<int>(selected ? sel.panel : indexArg(a, "panel"));
  t.path = selected ? sel.path : (a.contains("path") ? stringArg(a, "path") : std::string());
  // This has to come before partOf(), which indexes sides and frames directly.
  if (t.side < 0 || t.side >= static_cast<int>(s.sides.size()) || t.panel < 0 ||
      t.panel >= static_cast<int>(s.sides[static_cast<size_t>(t.side)].frames.size()))
    throw Error(tx("There is no such frame on this sheet."));
  const model::Frame* part = partOf(z, t);
  if (!part || part->split() || part->id.empty()) throw Error(tx("Select a frame with a photo first."));
  return t;
}

// The stack stored at the target itself (none when it follows another).
template <typename Z>
auto stackAt(Z& z, const Target& t) -> decltype(&z.fx) {
  // A sheet has a stack of its own only while fxs is "own"; with "off" or no value the result is
  // null, even if something is left in fx. A photo's look counts only while its id equals the id
  // of the picture in the part, so a look recorded for another picture is passed over.
  if (t.scope == "zine") return &z.fx;
  if (t.scope == "sheet") {
    auto& s = z.sheets[static_cast<size_t>(t.sheet)];
    return s.fxs && *s.fxs == "own" ? &s.fx : nullptr;
  }
  auto* part = partOf(z, t);
  return part->look && part->look->id == part->id ? &part->look->fx : nullptr;
}

// A stack from outside in normal form, every entry's strength and
// parameters checked.
model::Look checkedStack(const json& fx) {
  // Null is valid input and means that the target's own stack is to be cleared.
  if (fx.is_null()) return nullptr;
  if (!fx.is_object()) throw Error(tx("A filter stack must be an object."));
  model::Look clean = model::fxClean(fx);
  // Cleaning can itself yield null, so that case must leave before "st" is read.
  if (clean.is_null()) return clean;
  for (const json& e : clean["st"]) {
    // Both ends are allowed: 0 and 1 pass, 1.5 is refused.
    if (!e.contains("a") || !e["a"].is_number() || e["a"].get<double>() < 0 || e["a"].get<double>() > 1)
      throw Error(tx("A filter's strength must lie between 0 and 1."));
    if (e.contains("p")) looks::checkParams(e["p"]);
  }
  return clean;
}

// Writes an already checked stack. A null one on a sheet also clears fxs, which lets the sheet
// follow the zine again. Photos go through setPhotoLook, which also reaches the other half of a
// photo that spans two pages.
void store(const Target& t, model::Zine& z, const model::Look& fx) {
  if (t.scope == "zine") {
    z.fx = fx;
  } else if (t.scope == "sheet") {
    model::Sheet& s = z.sheets[static_cast<size_t>(t.sheet)];
    s.fxs = fx.is_null() ? std::nullopt : std::optional<std::string>("own");
    s.fx = fx;
  } else {
    model::setPhotoLook(z, *partOf(z, t), fx);
  }
}

// Reports what is stored at the target itself. For a sheet, "inForce" adds the stack that really
// applies, which may be the zine's when the sheet has none.
json lookStackView(const json& a, const Engine::State& st) {
  const Target t = target(a, st.editor);
  const model::Zine& z = st.editor.cur();
  const model::Look* fx = stackAt(z, t);
  // The zine never reports "own", since there is nothing above it to follow.
  json out = {{"fx", fx ? *fx : json()}, {"own", t.scope != "zine" && fx != nullptr}};
  if (t.scope == "sheet") {
    const model::Sheet& sh = z.sheets[static_cast<size_t>(t.sheet)];
    out["off"] = sh.fxs && *sh.fxs == "off";
    const model::Look* used = looks::sheetStack(z, sh);
    out["inForce"] = used ? *used : json();
  }
  if (t.scope == "zine") {
    int own = 0;
    // Sheets switched off count too, because any value in fxs means the sheet no longer follows
    // the zine.
    for (const model::Sheet& sh : z.sheets) own += sh.fxs ? 1 : 0;
    out["ownSheets"] = own;
  }
  // The key stays empty both when no stack is stored and when the stored one is not in force.
  out["key"] = fx && looks::inForce(*fx) ? looks::stackKey(*fx) : std::string();
  return out;
}

// The target is resolved and the stack checked before the first write, so a refused call leaves
// the zine unchanged.
void setLook(Act& c) {
  const Target t = target(c.a, c.st.editor);
  model::Look fx = checkedStack(arg(c.a, "fx"));
  // "off" matters only for a sheet with a null stack. It keeps the sheet bare even when the zine
  // has a look, whereas a plain null makes it follow the zine.
  if (t.scope == "sheet" && fx.is_null() && flagArgOr(c.a, "off", false)) {
    model::Sheet& s = c.st.editor.cur().sheets[static_cast<size_t>(t.sheet)];
    s.fxs = "off";
    s.fx = nullptr;
  } else {
    store(t, c.st.editor.cur(), fx);
  }
  c.answer["redraw"] = true;
}

// One entry of a target's stack, to change in place.
json& entryAt(Act& c) {
  // The returned reference points into the stored stack, so it holds only until that stack is
  // replaced; callers finish their edit before calling shareLook(). A target that merely follows
  // another has no entry to change here.
  model::Look* fx = stackAt(c.st.editor.cur(), target(c.a, c.st.editor));
  const long i = indexArg(c.a, "index");
  if (!fx || fx->is_null() || i < 0 || i >= static_cast<long>((*fx)["st"].size()))
    throw Error(tx("There is no such filter in this stack."));
  return (*fx)["st"][static_cast<size_t>(i)];
}

// A photo across two pages wears one look: what was changed on this half
// goes to the other as well (restored snapshots hold the two apart).
void shareLook(Act& c) {
  const Target t = target(c.a, c.st.editor);
  if (t.scope != "photo") return;
  model::Zine& z = c.st.editor.cur();
  model::Frame& part = *partOf(z, t);
  // The look is copied first because fx points into the very part that setPhotoLook is about to
  // write.
  if (const model::Look* fx = model::photoLook(part)) model::setPhotoLook(z, part, model::Look(*fx));
}

void setStrength(Act& c) {
  const double a = numberArg(c.a, "value");
  // Checked before entryAt() hands out the stored entry, so a bad value changes nothing.
  if (a < 0 || a > 1) throw Error(tx("A filter's strength must lie between 0 and 1."));
  entryAt(c)["a"] = a;
  shareLook(c);
  c.answer["redraw"] = true;
}

void setParam(Act& c) {
  json& e = entryAt(c);
  // The edit is made on a copy and the whole set is checked before it goes back, so a refused
  // value leaves the entry as it was. A null value removes the key instead of storing null.
  json p = e.contains("p") && e["p"].is_object() ? e["p"] : json::object();
  const std::string k = stringArg(c.a, "k");
  const json& v = arg(c.a, "v");
  if (v.is_null()) p.erase(k);
  else p[k] = v;
  looks::checkParams(p);
  e["p"] = std::move(p);
  shareLook(c);
  c.answer["redraw"] = true;
}

void saveFilter(Act& c) {
  const json& p = arg(c.a, "p");
  const std::string from = c.a.contains("from") ? stringArg(c.a, "from") : std::string();
  // The wanted name may already be taken, so the name actually used is settled first and sent back
  // in the answer along with the new id.
  const std::string name = looks::freeFilterName(stringArg(c.a, "n"), from, member(c.st.settings, "fxc"));
  model::Random rnd = rndArg(c.a);
  const std::string id = "u" + model::uid(nowArg(c.a), rnd);
  looks::addOwnFilter(c.st.settings, id, name, p);
  c.settingsChanged = true;
  c.answer["id"] = id;
  c.answer["n"] = name;
  c.answer["toast"] = tx("Saved “{0}” to My filters", {name});
}

void updateFilter(Act& c) {
  const std::string name = stringArg(c.a, "n");
  looks::updateOwnFilter(c.st.settings, stringArg(c.a, "id"), name, arg(c.a, "p"));
  c.settingsChanged = true;
  c.answer["toast"] = tx("Updated “{0}”", {name});
}

void deleteFilter(Act& c) {
  const std::string id = stringArg(c.a, "id");
  // Looked up before asking, so an unknown id fails at once and the question can show the filter's
  // name.
  const json* own = looks::ownFilter(c.st.settings, id);
  if (!own) throw Error(tx("There is no filter {0} in My filters.", {id}));
  // Deleting takes two calls: without "confirmed" the answer only carries the question and nothing
  // changes; the caller then repeats the call with the flag set.
  if (!flagArgOr(c.a, "confirmed", false)) {
    c.answer["ask"] = {{"title", tx("Delete “{0}” from My filters? Zines that use it keep their copy.",
                                    {own->value("n", std::string())})},
                       {"message", ""},
                       {"button", tx("Delete")}};
    return;
  }
  looks::deleteOwnFilter(c.st.settings, id);
  c.settingsChanged = true;
  c.answer["done"] = true;
}

void favourite(Act& c) {
  looks::markFavourite(c.st.settings, stringArg(c.a, "id"), flagArg(c.a, "on"));
  c.settingsChanged = true;
}

}  // namespace

// The strings are the names callers use for views and, under "a", for actions.
void registerLookActions(Actions& actions, Views& views) {
  views["looks"] = looksView;
  views["look.stack"] = lookStackView;
  actions["look.set"] = setLook;
  actions["look.strength"] = setStrength;
  actions["look.param"] = setParam;
  actions["looks.save"] = saveFilter;
  actions["looks.update"] = updateFilter;
  actions["looks.delete"] = deleteFilter;
  actions["looks.favourite"] = favourite;
}

}  // namespace qf::api
