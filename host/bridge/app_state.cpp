#include "host/bridge/app_state.h"

namespace qf::host {

void openPaths(AppState& state, const std::vector<std::string>& paths) {
  if (paths.empty()) return;
  state.pending.add(paths);
  if (state.events) state.events->emit("qz-open", nullptr);
  // Without a window the paths simply wait for the page's next qz_pending.
  if (state.focusWindow) state.focusWindow();
}

}  // namespace qf::host
