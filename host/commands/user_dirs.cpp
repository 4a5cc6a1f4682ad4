/*
 * Asks GLib for the desktop's download folder and falls back to Downloads under the home directory
 * when none is set.
 */
#include "host/commands/user_dirs.h"

#include <glib.h>

namespace qf::host {

std::string downloadsDir() {
  if (const char* dir = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD); dir && *dir) return dir;
  char* fallback = g_build_filename(g_get_home_dir(), "Downloads", nullptr);
  std::string path = fallback;
  g_free(fallback);
  return path;
}

}  // namespace qf::host
