#pragma once
// Tidying a zine's photo folder when it is opened: photos taken out of the
// zine stay on disk until then, and longer while a version still names them.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace qf::store {

struct PhotoFileOnDisk {
  std::string name;
  long long mtime = 0;  // ms since 1970
};

// The files of `p/` that neither the zine's manifest nor any of its versions'
// manifests name (bank entries' `f`), among those written before `saved`, the
// opened manifest's capture time. A newer file may belong to a save under way
// in another window whose manifest has not landed yet: it waits for the next
// opening. Manifests that are not objects name nothing.
std::vector<std::string> filesToTidy(const std::vector<PhotoFileOnDisk>& files,
                                     const std::vector<nlohmann::json>& manifests, long long saved);

}  // namespace qf::store
