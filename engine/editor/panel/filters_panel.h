#pragma once
// The rules behind the side panel's Filters section and the Filters window:
// which stack a scope (one photo, one sheet, the zine) holds and what the
// section says about it, the window's title, its cards and the sliders of
// the entry being adjusted. Stacks are read in their stored normal form.
#include <optional>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/model/zine.h"

namespace qf::editor::panel {

enum class FilterScope { Photo, Sheet, Zine };

// "photo", "sheet" or "zine"; anything else is refused.
FilterScope filterScopeOf(const std::string& name);
const char* filterScopeName(FilterScope scope);

// What a scope works on: the zine, one of its sheets, and for a photo the
// selected frame part holding it (null otherwise).
struct FilterTarget {
  FilterScope scope = FilterScope::Zine;
  const model::Zine* zine = nullptr;
  int sheet = -1;
  const model::Frame* part = nullptr;
};

// The stack the target holds itself, in normal form (null for none): the
// photo's own look (only while it is for that photo), the sheet's own
// setting, the zine's stack.
model::Look targetStack(const FilterTarget& t);
// Whether the target has a setting of its own that "Use sheet filters" /
// "Use zine filters" would remove.
bool targetHasOwn(const FilterTarget& t);

// Everything the Filters section shows for the target, its texts translated:
// {scope, own, stack, on, count, pills: [text], applied, ownSheets, button,
// empty}.
nlohmann::json filtersSection(const FilterTarget& t);

// The distinct photos placed on that sheet, or on every sheet for -1.
std::set<std::string> placedPhotos(const model::Zine& zine, int sheet);

// The zine as the sheets behind the Filters window show it: the window's
// working stack ({scope, sheet, side, panel, path, stack}) in place of what
// it edits: the one sheet's setting, the zine's stack (sheets with their own
// setting keep it), or the look of the one photo being edited.
model::Zine withWorkingStack(const model::Zine& zine, const nlohmann::json& working);

// The Filters window's title and Apply button for the target.
std::string filtersTitle(const FilterTarget& t);
std::string filtersApplyLabel(FilterScope scope);

// The cards in their two groups, "Presets" then "My filters", each with the
// favourites first in the order of `fxf`, the others in their own order:
// [{title, own, cards: [{id, n, d, p, favourite, own}]}].
nlohmann::json filterCards(const nlohmann::json& settings);

// The editor for one entry of the working stack: {groups: [{title, params:
// [{k, label, kind, min, max, step, mult?, unit, neutral}]}], p (its
// parameters over the defaults, with a film look's grain colour, halation and
// bloom filled in), hidden (it carries a colour mix the sliders leave alone),
// own (it is an own filter), from (the name of the look it came from),
// stored (that look's parameters, for Reset; null for a new filter)}.
nlohmann::json filterEditor(const nlohmann::json& entry, const nlohmann::json& settings);

// A "New filter" entry: id "new" and a photo-style id, the name "My filter"
// and the number of own filters plus one, full strength, the defaults as a
// film look with a third of its grain in colour.
nlohmann::json newFilterEntry(const nlohmann::json& settings, const std::string& uid);

}  // namespace qf::editor::panel
