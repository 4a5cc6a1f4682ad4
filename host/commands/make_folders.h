#pragma once
// `mkdir -p`: the folder and every missing ancestor.
#include <filesystem>

namespace qf::host {

// 0 when `dir` is a folder afterwards (also when it already was), else the
// errno of the step that failed. New folders get rwx for everyone less the
// process's mask.
int makeFolders(const std::filesystem::path& dir);

}  // namespace qf::host
