/*
 * Turns the stored filter stacks of a photo, a sheet or a zine into the JSON that the Filters
 * section and window show. The section is built by first finding the stack the target itself
 * holds, then describing its state, its entries and the photos it reaches. The window's cards and
 * sliders are built from the settings and the tables of presets and parameter ranges. Edits in
 * progress are shown through a changed copy of the zine, so the zine passed in stays as it is.
 */
#include "engine/editor/panel/filters_panel.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

#include "engine/error.h"
#include "engine/i18n/tx.h"
#include "engine/model/spans.h"
#include "engine/model/split_frames.h"
#include "engine/looks/look_params.h"
#include "engine/looks/own_filters.h"
#include "engine/looks/presets.h"

namespace qf::editor::panel {

using nlohmann::json;
using model::Frame;
using model::Look;
using model::Sheet;
using model::Zine;

namespace {

// Walks down to the unsplit parts, at whatever depth they lie. A split frame is not passed to fn
// itself, so callers see only the parts that can show a photo.
void eachPart(const Frame& f, const std::function<void(const Frame&)>& fn) {
  if (f.split()) {
    for (const Frame& p : f.parts) eachPart(p, fn);
    return;
  }
  fn(f);
}

void eachSheetPart(const Sheet& s, const std::function<void(const Frame&)>& fn) {
  for (const auto& side : s.sides)
    for (const Frame& f : side.frames) eachPart(f, fn);
}

const Sheet& sheetOf(const Zine& z, int sheet) {
  if (sheet < 0 || sheet >= static_cast<int>(z.sheets.size())) throw Error(tx("No such sheet."));
  return z.sheets[static_cast<size_t>(sheet)];
}

std::string percent(double a) { return std::to_string(static_cast<long>(std::lround(a * 100))) + " %"; }

bool ownPhotoLook(const Frame& part) { return model::photoLook(part) != nullptr; }

}  // namespace

std::set<std::string> placedPhotos(const Zine& z, int sheet) {
  std::set<std::string> ids;
  // A negative number takes in every sheet, while one past the end matches none and gives an empty
  // set instead of an error. The set counts a photo placed twice once.
  for (size_t i = 0; i < z.sheets.size(); ++i)
    if (sheet < 0 || static_cast<int>(i) == sheet)
      eachSheetPart(z.sheets[i], [&](const Frame& p) {
        if (!p.id.empty()) ids.insert(p.id);
      });
  return ids;
}

FilterScope filterScopeOf(const std::string& name) {
  if (name == "photo") return FilterScope::Photo;
  if (name == "sheet") return FilterScope::Sheet;
  if (name == "zine") return FilterScope::Zine;
  throw Error(tx("No such filter scope."));
}

const char* filterScopeName(FilterScope scope) {
  switch (scope) {
    case FilterScope::Photo:
      return "photo";
    case FilterScope::Sheet:
      return "sheet";
    case FilterScope::Zine:
      break;
  }
  return "zine";
}

Look targetStack(const FilterTarget& t) {
  switch (t.scope) {
    case FilterScope::Photo:
      // A part without a look for its present photo gives a null stack, the same answer as no
      // selected part.
      return t.part && ownPhotoLook(*t.part) ? t.part->look->fx : Look();
    case FilterScope::Sheet: {
      const Sheet& s = sheetOf(*t.zine, t.sheet);
      // Only "own" brings out the sheet's stack. Another setting, such as the "off" that
      // withWorkingStack writes, reads as no stack even if fx still holds one.
      return s.fxs && *s.fxs == "own" ? s.fx : Look();
    }
    case FilterScope::Zine:
      break;
  }
  return t.zine->fx;
}

bool targetHasOwn(const FilterTarget& t) {
  switch (t.scope) {
    case FilterScope::Photo:
      return t.part && ownPhotoLook(*t.part);
    case FilterScope::Sheet:
      // Any setting counts here, not just "own": a sheet set to "off" has a null targetStack and
      // still has something of its own to remove.
      return sheetOf(*t.zine, t.sheet).fxs.has_value();
    case FilterScope::Zine:
      break;
  }
  return false;
}

json filtersSection(const FilterTarget& t) {
  Look st = targetStack(t);
  const bool own = targetHasOwn(t);
  json out = {{"scope", filterScopeName(t.scope)}, {"own", own}, {"stack", st}};
  if (t.scope == FilterScope::Zine) {
    size_t n = 0;
    for (const Sheet& s : t.zine->sheets) n += s.fxs.has_value() ? 1 : 0;
    out["ownSheets"] = n == 0   ? ""
                       : n == 1 ? tx("1 sheet has its own filter setting.")
                                : tx("{0} sheets have their own filter setting.", {std::to_string(n)});
  }
  out["button"] = st.is_null() ? tx("Choose filters…") : tx("Edit filters…");
  if (st.is_null()) {
    out["empty"] = t.scope == FilterScope::Zine ? tx("No filter yet. Pick one or more looks for every photo in this zine.")
                                                : tx("No filter yet. Pick one or more looks for the photos on this sheet.");
    // Without a stack the answer ends here, so on, count, pills and applied are absent and a
    // reader must look for "empty" first.
    return out;
  }
  // A stack that does not say whether it is on counts as on.
  const bool on = st.value("on", true);
  out["on"] = on;
  out["count"] = on ? std::to_string(st["st"].size()) + tx(" on") : tx("off");
  json pills = json::array();
  for (const json& e : st["st"]) pills.push_back(e.value("n", std::string()) + " · " + percent(e.value("a", 0.0)));
  out["pills"] = pills;
  if (t.scope == FilterScope::Photo) {
    out["applied"] = "";
  } else if (st.value("m", std::string()) == "some") {
    // With "some", the ids in "ex" are the photos left out. They are counted against the photos in
    // reach: those placed on the sheet, or the whole bank for the zine, placed or not.
    std::set<std::string> offered;
    if (t.scope == FilterScope::Sheet) {
      offered = placedPhotos(*t.zine, t.sheet);
    } else {
      for (const auto& p : t.zine->bank) offered.insert(p.id);
    }
    size_t left = 0;
    // An excluded id that is not among the offered photos must not lower the number. With 5
    // offered and 3 excluded, one of them placed elsewhere, left is 2 and the text says 3 of 5.
    for (const json& id : st["ex"])
      if (id.is_string() && offered.count(id.get<std::string>())) ++left;
    out["applied"] = tx("Applied to {0} of {1} photos.",
                        {std::to_string(offered.size() - left), std::to_string(offered.size())});
  } else {
    out["applied"] = t.scope == FilterScope::Sheet ? tx("Applied to every photo on this sheet.")
                                                   : tx("Applied to every photo in this zine.");
  }
  return out;
}

Zine withWorkingStack(const Zine& zine, const json& working) {
  // All changes below go into this copy. A sheet, side, panel or path that leads nowhere returns
  // it unchanged, but a missing or unknown scope throws.
  Zine z = zine;
  const FilterScope scope = filterScopeOf(working.value("scope", std::string()));
  const Look stack = working.contains("stack") ? working["stack"] : Look();
  const int sheet = working.value("sheet", -1);
  if (scope == FilterScope::Zine) {
    z.fx = stack;
    return z;
  }
  if (sheet < 0 || sheet >= static_cast<int>(z.sheets.size())) return z;
  Sheet& s = z.sheets[static_cast<size_t>(sheet)];
  if (scope == FilterScope::Sheet) {
    // An empty working stack shows the sheet with no look at all.
    s.fxs = stack.is_null() ? "off" : "own";
    s.fx = stack;
    return z;
  }
  const int side = working.value("side", 0), panel = working.value("panel", -1);
  if (side < 0 || side >= static_cast<int>(s.sides.size()) || panel < 0 ||
      panel >= static_cast<int>(s.sides[static_cast<size_t>(side)].frames.size()))
    return z;
  Frame* part = model::frAt(s.sides[static_cast<size_t>(side)].frames[static_cast<size_t>(panel)],
                            working.value("path", std::string()));
  // The look is stored under the part's own photo id, which ties it to that photo. A null stack
  // becomes a switched-off stack with no entries, so the part keeps a look of its own instead of
  // holding a null one. An empty part has no photo to tie it to and is left alone.
  if (part && !part->id.empty())
    part->look = model::FrameLook{part->id, stack.is_null() ? Look(json{{"on", false}, {"m", "all"}, {"ex", json::array()}, {"st", json::array()}}) : stack};
  return z;
}

std::string filtersTitle(const FilterTarget& t) {
  switch (t.scope) {
    case FilterScope::Photo:
      return tx("Filters") + " · " + tx("Photo");
    case FilterScope::Sheet:
      return tx("Filters") + " " + tx("· photos on the sheet “{0}”", {sheetOf(*t.zine, t.sheet).name});
    case FilterScope::Zine:
      break;
  }
  return tx("Filters") + " " + tx("· every photo in “{0}”", {t.zine->name});
}

std::string filtersApplyLabel(FilterScope scope) {
  switch (scope) {
    case FilterScope::Photo:
      return tx("Apply to photo");
    case FilterScope::Sheet:
      return tx("Apply to sheet");
    case FilterScope::Zine:
      break;
  }
  return tx("Apply to zine");
}

json filterCards(const json& settings) {
  const json fav = settings.contains("fxf") && settings["fxf"].is_array() ? settings["fxf"] : json::array();
  auto ordered = [&](const json& cards) {
    json first = json::array(), rest = json::array();
    // The favourites form the outer loop so that their order wins: with favourites b, a and cards
    // a, b, c the result is b, a, c. An id that matches no card in this group is passed over,
    // which lets one list serve both groups.
    for (const json& id : fav)
      for (const json& c : cards)
        if (c["id"] == id) first.push_back(c);
    // The flag comes from the same list as the loop above, so a card lands in exactly one of the
    // two parts. Setting it by another rule would drop or double cards.
    for (const json& c : cards)
      if (!c["favourite"].get<bool>()) rest.push_back(c);
    for (const json& c : rest) first.push_back(c);
    return first;
  };
  auto starred = [&](const std::string& id) { return std::find(fav.begin(), fav.end(), id) != fav.end(); };
  json presets = json::array();
  for (const looks::Preset& p : looks::presets()) {
    const std::string id(p.id);
    presets.push_back({{"id", id}, {"n", tx(p.name)}, {"d", tx(p.description)}, {"p", p.p}, {"favourite", starred(id)}, {"own", false}});
  }
  json own = json::array();
  if (settings.contains("fxc") && settings["fxc"].is_array())
    for (const json& f : settings["fxc"]) {
      // Cards are matched and starred by id, so an entry without a text id is skipped. The other
      // fields are optional and get empty values.
      if (!f.is_object() || !f.contains("id") || !f["id"].is_string()) continue;
      const std::string id = f["id"];
      own.push_back({{"id", id},
                     {"n", f.value("n", std::string())},
                     {"d", ""},
                     {"p", f.contains("p") && f["p"].is_object() ? f["p"] : json::object()},
                     {"favourite", starred(id)},
                     {"own", true}});
    }
  return json::array({{{"title", tx("Presets")}, {"own", false}, {"cards", ordered(presets)}},
                      {{"title", tx("My filters")}, {"own", true}, {"cards", ordered(own)}}});
}

namespace {

// How a slider shows its value: shares as per cent, exposure in stops, the
// grain's size as a factor.
void unitOf(json& row, std::string_view key, const looks::ParamRange& r) {
  // The two keys are tested before the kind, so they keep their own units even if their range is a
  // plain number.
  if (key == "ex") {
    row["unit"] = "EV";
  } else if (key == "gs") {
    row["unit"] = "×";
  } else if (r.kind == looks::ParamKind::Number) {
    row["unit"] = "%";
    // The factor is for display only: min, max and step stay in stored units, so 0.35 shows as 35
    // %.
    row["mult"] = 100;
  } else {
    row["unit"] = "";
  }
}

}  // namespace

json filterEditor(const json& entry, const json& settings) {
  const json given = entry.contains("p") && entry["p"].is_object() ? entry["p"] : json::object();
  const bool film = given.value("v", 0) == 2;
  const bool bw = given.contains("bw") && given["bw"].is_number() && given["bw"].get<double>() != 0;
  json p = looks::lookDefaults();
  // A film look that leaves these out gets film values instead of the general defaults; in black
  // and white its grain has no colour. This has to come before the entry's own parameters are laid
  // over, so that a value it does carry wins.
  if (film) {
    p["gc"] = bw ? 0.0 : 0.35;
    p["ha"] = 0;
    p["bl"] = 0;
  }
  for (const auto& [k, v] : given.items()) p[k] = v;
  json groups = json::array();
  for (const looks::ParamRange& r : looks::paramRanges()) {
    if (r.filmOnly && !film) continue;
    if (r.key == "gc" && bw) continue;
    json row = {{"k", std::string(r.key)},
                {"label", std::string(r.label)},
                {"kind", r.kind == looks::ParamKind::Switch ? "switch" : r.kind == looks::ParamKind::Colour ? "colour" : "slider"},
                {"min", r.min},
                {"max", r.max},
                {"step", r.step},
                {"neutral", p.contains(std::string(r.key)) ? p[std::string(r.key)] : json(r.neutral)}};
    unitOf(row, r.key, r);
    // A new group starts whenever the title changes, so ranges of one group must stand next to
    // each other in the table. A group split in two would appear twice.
    if (groups.empty() || groups.back()["title"] != std::string(r.group))
      groups.push_back({{"title", std::string(r.group)}, {"params", json::array()}});
    groups.back()["params"].push_back(row);
  }
  bool hidden = false;
  // This asks the entry's own parameters and not the merged ones, as a key that came from the
  // defaults says nothing about this entry.
  for (const char* k : {"mx", "hx", "bk", "md", "wh", "cx"}) hidden = hidden || given.contains(k);
  const std::string id = entry.value("id", std::string());
  json stored = nullptr;
  std::string from;
  // Own filters are looked up first, so one that shares its id with a preset hides that preset. If
  // neither is found, stored stays null and from stays empty.
  const json* own = looks::ownFilter(settings, id);
  if (own) {
    stored = own->contains("p") ? (*own)["p"] : json::object();
    from = own->value("n", std::string());
  } else if (const looks::Preset* pr = looks::preset(id)) {
    stored = pr->p;
    from = tx(pr->name);
  }
  return {{"groups", groups}, {"p", p}, {"hidden", hidden}, {"own", own != nullptr}, {"from", from}, {"stored", stored}};
}

json newFilterEntry(const json& settings, const std::string& uid) {
  size_t n = settings.contains("fxc") && settings["fxc"].is_array() ? settings["fxc"].size() : 0;
  json p = looks::lookDefaults();
  p["v"] = 2;
  // This is the same grain colour that filterEditor fills in for a colour film look; keep the two
  // alike. It is needed here because the defaults are written out in full, and a written value
  // overrides the filled-in one.
  p["gc"] = 0.35;
  return {{"id", "new" + uid}, {"n", tx("My filter ") + std::to_string(n + 1)}, {"a", 1}, {"p", p}};
}

}  // namespace qf::editor::panel
