#pragma once
// The user's own filters ("My filters", the setting `fxc`) and favourites
// (`fxf`, look ids of presets and own filters alike): the rules for saving a
// look as a new own filter, updating, deleting and starring one. Each takes
// the settings object and answers the changed one; the caller checks it in.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace qf::editor {

// The name a look saved as a new own filter takes: `wanted` trimmed (or "My
// filter"); when it is the name of the look it came from or of an own
// filter, a trailing " (mine …)" or " (copy …)" is taken off and " (mine)"
// put on, then " (mine 2)", " (mine 3)" … while that name is taken.
std::string newFilterName(const std::string& wanted, const std::string& from, const std::vector<std::string>& own);

struct SavedFilter {
  nlohmann::json settings;
  std::string id, name;
};

// Appends {id, n, p} to `fxc`; `id` is "u" followed by a photo-style id.
SavedFilter saveOwnFilter(const nlohmann::json& settings, const std::string& wanted, const std::string& from,
                          const nlohmann::json& p, const std::string& id);
// Replaces the own filter's name and parameters; throws for an unknown id.
nlohmann::json updateOwnFilter(const nlohmann::json& settings, const std::string& id, const std::string& name,
                               const nlohmann::json& p);
// Removes it from `fxc` and from the favourites.
nlohmann::json deleteOwnFilter(const nlohmann::json& settings, const std::string& id);
// Appends the id to `fxf` (on) or removes it (off).
nlohmann::json favourite(const nlohmann::json& settings, const std::string& id, bool on);

// The name a filter shows: "Untitled filter" for an empty one.
std::string filterName(const std::string& name);

}  // namespace qf::editor
