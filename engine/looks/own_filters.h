#pragma once
// The user's own filters ("My filters", the settings list fxc) and the
// favourites (fxf, look ids of presets and own filters alike). Each rule
// takes the settings object and changes it in place.
#include <string>

#include <nlohmann/json.hpp>

namespace qf::looks {

// The name a look saved as a new filter gets: the wanted name trimmed (or
// "My filter"); when it is the name of the look it came from or of an own
// filter, a trailing "(mine)" or "(copy)", with or without a number, gives
// way to " (mine)", then " (mine 2)", " (mine 3)" … until it is free.
std::string freeFilterName(const std::string& wanted, const std::string& fromName, const nlohmann::json& own);

// Appends {id, n, p} to fxc (p checked first).
void addOwnFilter(nlohmann::json& settings, const std::string& id, const std::string& name, const nlohmann::json& p);
// Replaces the own filter's name and parameters; throws when there is none.
void updateOwnFilter(nlohmann::json& settings, const std::string& id, const std::string& name, const nlohmann::json& p);
// Removes it (and its favourite mark); answers its name, throws when there is none.
std::string deleteOwnFilter(nlohmann::json& settings, const std::string& id);
// Adds the id at the end of fxf, or removes it; an unknown look is refused.
void markFavourite(nlohmann::json& settings, const std::string& id, bool on);

// The own filter of that id in fxc, or nullptr.
const nlohmann::json* ownFilter(const nlohmann::json& settings, const std::string& id);

}  // namespace qf::looks
