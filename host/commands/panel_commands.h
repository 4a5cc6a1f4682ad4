#pragma once
// The page's platform needs from the host beyond files: open and save
// panels, the Downloads folder, the program's version and its updates.
#include "host/bridge/app_state.h"
#include "host/bridge/bridge.h"

namespace qf::host {

void addPanelCommands(Bridge& bridge, AppState& state);

}  // namespace qf::host
