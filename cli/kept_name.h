#pragma once
// The name a photo's kept file gets inside a zine folder's p/.
#include <filesystem>
#include <string>

namespace qf::cli {

// The photo's id made safe as a file name, with the extension of its type,
// and not yet taken inside `dir`.
std::filesystem::path keptName(const std::filesystem::path& dir, const std::string& id, const std::string& type);

}  // namespace qf::cli
