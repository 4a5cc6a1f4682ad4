#pragma once
// qz_print and qz_share: a finished document handed to the print dialog, or
// written to the share folder with the sharing menu beside the button.
#include "host/bridge/app_state.h"
#include "host/bridge/bridge.h"

namespace qf::host {

void addPrintCommands(Bridge& bridge, AppState& state);

}  // namespace qf::host
