#pragma once
// The user's two ordered lists in the settings: `z` (folds) and `f` (type
// faces), entries {id, on}. Every function answers a new list and leaves its
// argument alone, so a refused change changes nothing.
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace qf::editor {

// The catalogue ids a list draws from: fold ids for "z", families for "f".
// Throws qf::Error for any other list name.
std::vector<std::string> catalogueIds(std::string_view list);

// Completed and cleaned against the catalogue: a missing list is empty, every
// catalogue entry not yet there is appended switched on (catalogue order), and
// entries the catalogue no longer has are dropped.
nlohmann::json cleanList(const nlohmann::json& list, const std::vector<std::string>& catalogue);

// The entry `id` switched on or off; throws qf::Error when it is not in the list.
nlohmann::json toggled(const nlohmann::json& list, std::string_view id, bool on);

// The entry at `from` dropped on the row at `to`: it takes that place.
nlohmann::json moved(const nlohmann::json& list, long from, long to);

// The ids switched on, in list order.
std::vector<std::string> switchedOn(const nlohmann::json& list);

}  // namespace qf::editor
