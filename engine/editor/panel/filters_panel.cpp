#include "engine/editor/panel/filters_panel.h"

#include <cmath>
#include <functional>
#include <set>

#include "engine/error.h"
#include "engine/i18n/tx.h"

namespace qf::editor::panel {

using nlohmann::json;
using model::Frame;
using model::Look;
using model::Sheet;
using model::Zine;

namespace {

void eachPart(Frame& f, const std::function<void(Frame&)>& fn) {
  if (f.split()) {
    for (Frame& p : f.parts) eachPart(p, fn);
    return;
  }
  fn(f);
}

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

bool ownPhotoLook(const Frame& part) { return part.look && part.look->id == part.id && !part.id.empty(); }

}  // namespace

std::set<std::string> placedPhotos(const Zine& z, int sheet) {
  std::set<std::string> ids;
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
      return t.part && ownPhotoLook(*t.part) ? t.part->look->fx : Look();
    case FilterScope::Sheet: {
      const Sheet& s = sheetOf(*t.zine, t.sheet);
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
    return out;
  }
  const bool on = st.value("on", true);
  out["on"] = on;
  out["count"] = on ? std::to_string(st["st"].size()) + tx(" on") : tx("off");
  json pills = json::array();
  for (const json& e : st["st"]) pills.push_back(e.value("n", std::string()) + " · " + percent(e.value("a", 0.0)));
  out["pills"] = pills;
  if (t.scope == FilterScope::Photo) {
    out["applied"] = "";
  } else if (st.value("m", std::string()) == "some") {
    std::set<std::string> offered;
    if (t.scope == FilterScope::Sheet) {
      offered = placedPhotos(*t.zine, t.sheet);
    } else {
      for (const auto& p : t.zine->bank) offered.insert(p.id);
    }
    size_t left = 0;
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

void setTargetStack(Zine& zine, int sheet, Frame* part, FilterScope scope, const json& fx) {
  Look clean = model::fxClean(fx);
  switch (scope) {
    case FilterScope::Photo: {
      if (!part || part->id.empty()) throw Error(tx("Select a frame with a photo first."));
      std::optional<model::FrameLook> look;
      if (!clean.is_null()) look = model::FrameLook{part->id, clean};
      part->look = look;
      if (part->span) {
        const std::string key = part->span->key;
        for (Sheet& s : zine.sheets)
          for (auto& side : s.sides)
            for (Frame& f : side.frames)
              eachPart(f, [&](Frame& p) {
                if (p.span && p.span->key == key && p.id == part->id) p.look = look;
              });
      }
      return;
    }
    case FilterScope::Sheet: {
      sheetOf(zine, sheet);
      Sheet& s = zine.sheets[static_cast<size_t>(sheet)];
      if (clean.is_null()) {
        s.fxs.reset();
        s.fx = nullptr;
      } else {
        s.fxs = "own";
        s.fx = clean;
      }
      return;
    }
    case FilterScope::Zine:
      zine.fx = clean;
      return;
  }
}

void clearTargetStack(Zine& zine, int sheet, Frame* part, FilterScope scope) {
  setTargetStack(zine, sheet, part, scope, json());
}

void switchTargetStack(Zine& zine, int sheet, Frame* part, FilterScope scope, bool on) {
  FilterTarget t{scope, &zine, sheet, part};
  Look st = targetStack(t);
  if (st.is_null()) return;
  st["on"] = on;
  setTargetStack(zine, sheet, part, scope, st);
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

}  // namespace qf::editor::panel
