#pragma once
// The zine store's folder as the host sees it: where it is, and removal that
// never reaches outside it.
#include <filesystem>
#include <string>

#include "host/bridge/app_state.h"

namespace qf::host {

// `state.store` when set (`serve --store DIR`, the window), else
// $XDG_DATA_HOME/quirefold/Zines. Does not touch the disk.
std::filesystem::path storeRootPath(const AppState& state);

// The store root, made with every missing ancestor. Throws FileError.
std::filesystem::path storeRoot(const AppState& state);

// Removes `path` (a folder with everything in it) when its real location,
// every link and `..` resolved, lies strictly inside the real store root.
// A link is removed itself, and only when it too lies in the store. A path
// that does not exist is nothing to do. Throws FileError.
void removeFromStore(const AppState& state, const std::string& path);

}  // namespace qf::host
