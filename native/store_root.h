#pragma once
// Where the zine store lives when nobody says otherwise: the host and the
// command line must agree on it.
#include <filesystem>

namespace qf::native {

// $XDG_DATA_HOME/quirefold/Zines (GLib's user data folder). Does not touch the disk.
std::filesystem::path defaultStoreRoot();

}  // namespace qf::native
