#pragma once
// The host's small commands: picking media, build information, the system
// panels' language, restarting, and the Space drag.
#include "host/bridge/app_state.h"
#include "host/bridge/bridge.h"

namespace qf::host {

void addMediaCommands(Bridge& bridge, AppState& state);

}  // namespace qf::host
