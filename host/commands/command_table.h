#pragma once
// Registers the host's commands on a bridge.
#include "host/bridge/app_state.h"
#include "host/bridge/bridge.h"

namespace qf::host {

void addCommands(Bridge& bridge, AppState& state);

}  // namespace qf::host
