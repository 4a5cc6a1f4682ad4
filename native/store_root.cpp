/*
 * Appends two fixed folder names to GLib's per-user data directory.
 */
#include "native/store_root.h"

#include <glib.h>

namespace qf::native {

std::filesystem::path defaultStoreRoot() {
  return std::filesystem::path(g_get_user_data_dir()) / "quirefold" / "Zines";
}

}  // namespace qf::native
