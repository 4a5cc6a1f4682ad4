#pragma once
// Renaming a zine from the library while it is not open: the name lives in
// its manifest (the zine's and every sheet's) and in its card.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace qf::library {

// The name a rename asks for (trimmed), or empty when it would do nothing:
// an empty name, or the current one.
std::string renameTo(const std::string& wanted, std::string_view current);

// Both files with the new name, saved and changed now.
void renameStored(nlohmann::json& manifest, nlohmann::json& card, const std::string& name, long long now);

}  // namespace qf::library
