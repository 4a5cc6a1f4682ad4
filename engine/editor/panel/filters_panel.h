#pragma once
// The rules behind the side panel's Filters section and the Filters window's
// target: which stack a scope (one photo, one sheet, the zine) holds, what
// the section says about it, and how the window's finished stack lands back
// on its target. Stacks are handled in their stored normal form only.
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

// Puts a stack (any form; empty or null removes it) on the target. For a
// photo it becomes that photo's own look on the part and on the other half
// of a photo running across two pages; for a sheet its own setting (an empty
// stack removes the setting); for the zine its stack.
void setTargetStack(model::Zine& zine, int sheet, model::Frame* part, FilterScope scope, const nlohmann::json& fx);
// "Use sheet filters" / "Use zine filters": the target's own setting goes.
void clearTargetStack(model::Zine& zine, int sheet, model::Frame* part, FilterScope scope);
// The "Filters on" switch of the target's stack; nothing without a stack.
void switchTargetStack(model::Zine& zine, int sheet, model::Frame* part, FilterScope scope, bool on);

// The distinct photos placed on that sheet, or on every sheet for -1.
std::set<std::string> placedPhotos(const model::Zine& zine, int sheet);

// The Filters window's title and Apply button for the target.
std::string filtersTitle(const FilterTarget& t);
std::string filtersApplyLabel(FilterScope scope);

}  // namespace qf::editor::panel
