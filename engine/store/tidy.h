#pragma once
// Tidying a zine's photo folder when it is opened: photos taken out of the
// zine stay on disk until then, and longer while a version still names them.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace qf::store {

// The files of `p/` that neither the zine's manifest nor any of its versions'
// manifests name (bank entries' `f`). Manifests that are not objects name nothing.
std::vector<std::string> filesToTidy(const std::vector<std::string>& files, const std::vector<nlohmann::json>& manifests);

}  // namespace qf::store
