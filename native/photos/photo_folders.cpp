/*
 * Finds the user's picture folder and decides whether a path lies within given folders. The check
 * compares plain text, so it holds only for resolved paths; resolvesInside gets one from realPath
 * first.
 */
#include "native/photos/photo_folders.h"

#include <climits>
#include <cstdlib>

#include <glib.h>

namespace qf::native {

std::string picturesDir() {
  if (const char* env = std::getenv("XDG_PICTURES_DIR"); env && *env) return env;
  if (const char* dir = g_get_user_special_dir(G_USER_DIRECTORY_PICTURES); dir && *dir) return dir;
  char* fallback = g_build_filename(g_get_home_dir(), "Pictures", nullptr);
  std::string path = fallback;
  g_free(fallback);
  return path;
}

std::optional<std::string> realPath(const std::string& path) {
  char* resolved = ::realpath(path.c_str(), nullptr);
  if (!resolved) return std::nullopt;
  std::string out = resolved;
  std::free(resolved);
  return out;
}

bool insideFolders(const std::string& real, const std::vector<std::string>& roots) {
  for (const std::string& root : roots) {
    // An empty root would match every path. Against the root "/a/b", "/a/bc" passes this prefix
    // test but fails the next line, as real[4] is 'c'.
    if (root.empty() || real.compare(0, root.size(), root) != 0) continue;
    if (real.size() == root.size() || root.back() == '/' || real[root.size()] == '/') return true;
  }
  return false;
}

bool resolvesInside(const std::string& path, const std::vector<std::string>& roots) {
  const auto real = realPath(path);
  return real && insideFolders(*real, roots);
}

}  // namespace qf::native
