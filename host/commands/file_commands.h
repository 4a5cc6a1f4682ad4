#pragma once
// The page's plain access to the file system and the zine store: read a
// byte range, replace a whole file safely, inspect, list, make folders,
// move, copy, remove zine files, reveal, and find or clean the store.
#include "host/bridge/app_state.h"
#include "host/bridge/bridge.h"

namespace qf::host {

void addFileCommands(Bridge& bridge, AppState& state);

}  // namespace qf::host
