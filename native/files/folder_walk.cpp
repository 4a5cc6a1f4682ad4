/*
 * Hands the regular files at or below a path to a visitor. walkFiles tests the item itself first,
 * so that its errno can be answered, then lets a Walker recurse; failures below the item are
 * skipped silently. A false from the visitor climbs back through each level of the recursion, and
 * walkFiles still answers 0.
 */
#include "native/files/folder_walk.h"

#include <dirent.h>
#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace qf::files {
namespace {

bool endsWith(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// Photos libraries and applications are packages, not folders of pictures.
bool leftOut(const std::string& name) {
  return name.empty() || name[0] == '.' || endsWith(name, ".photoslibrary") || endsWith(name, ".app");
}

class Walker {
 public:
  explicit Walker(const std::function<bool(const FoundFile&)>& visit) : visit_(visit) {}

  // False once the visitor asked to stop.
  bool walk(const std::string& path, const std::string& rel, const struct stat& st, int depth) {
    if (S_ISREG(st.st_mode)) return visit_(FoundFile{path, rel, st});
    if (!S_ISDIR(st.st_mode) || depth >= maxWalkDepth) return true;
    DIR* dir = opendir(path.c_str());
    if (!dir) return true;
    std::vector<std::string> names;
    while (const dirent* entry = readdir(dir))
      if (!leftOut(entry->d_name)) names.emplace_back(entry->d_name);
    // readdir promises no order, so the names are gathered and sorted before any is visited.
    std::sort(names.begin(), names.end());
    bool more = true;
    for (const std::string& name : names) {
      struct stat below {};
      // Flag 0 follows links, so a link that leads nowhere fails here and is passed over.
      if (fstatat(dirfd(dir), name.c_str(), &below, 0) != 0) continue;
      more = walk(path + "/" + name, rel + "/" + name, below, depth + 1);
      if (!more) break;
    }
    // Held open until now because fstatat looks names up in it; the depth limit thus also caps the
    // open folders at 24.
    closedir(dir);
    return more;
  }

 private:
  const std::function<bool(const FoundFile&)>& visit_;
};

}  // namespace

std::string itemName(std::string_view path) {
  while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  const size_t slash = path.rfind('/');
  if (slash == std::string_view::npos || path.size() == 1) return std::string(path);
  return std::string(path.substr(slash + 1));
}

int walkFiles(const std::string& path, const std::string& rel, const std::function<bool(const FoundFile&)>& visit) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return errno;
  if (S_ISDIR(st.st_mode)) {
    // stat succeeds on a folder that may not be listed; opening it here yields the errno that walk
    // would swallow.
    DIR* probe = opendir(path.c_str());
    if (!probe) return errno;
    closedir(probe);
  }
  Walker(visit).walk(path, rel, st, 0);
  return 0;
}

}  // namespace qf::files
