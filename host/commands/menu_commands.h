#pragma once
// qz_menu_lang and qz_revert_menu: the page sets the interface language and
// File › Revert To, and the window's menu bar is built again from scratch.
#include "host/bridge/app_state.h"
#include "host/bridge/bridge.h"

namespace qf::host {

void addMenuCommands(Bridge& bridge, AppState& state);

}  // namespace qf::host
