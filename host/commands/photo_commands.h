#pragma once
// The photo library's commands: access, listing, albums, folders,
// favourites, progress and the offline place look-ups.
#include "host/bridge/app_state.h"
#include "host/bridge/bridge.h"

namespace qf::host {

void addPhotoCommands(Bridge& bridge, AppState& state);

}  // namespace qf::host
