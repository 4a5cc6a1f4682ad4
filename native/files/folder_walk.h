#pragma once
// The one walk through folders that were picked or named: what it enters,
// how it treats links and how deep it goes.
#include <sys/stat.h>

#include <functional>
#include <string>
#include <string_view>

namespace qf::files {

// Links are followed (a linked folder of photos is a folder of photos), so a
// loop of links is only bounded by this depth below the item walked.
inline constexpr int maxWalkDepth = 24;

struct FoundFile {
  std::string path;  // the item's path, then "/" and the names below it
  std::string rel;   // the item's name, then "/" and the names below it
  struct stat st;    // of what the name leads to, links followed
};

// The name a walked item is known by: its last name, trailing slashes aside
// ("Trip" for "/photos/Trip/"); "/" for the root.
std::string itemName(std::string_view path);

// Calls `visit` for every regular file of `path` (for `path` itself when it
// is one), depth first, each folder's names in byte order. Names starting with
// "." and packages (".app", ".photoslibrary") are left out with everything
// below them; entries that cannot be read are passed over. `visit` answers
// false to end the walk. Answers 0, or the errno when `path` itself cannot
// be read.
int walkFiles(const std::string& path, const std::string& rel, const std::function<bool(const FoundFile&)>& visit);

}  // namespace qf::files
