#include "host/bridge/app_state.h"

namespace qf::host {

void openPaths(AppState& state, const std::vector<std::string>& paths) {
  if (paths.empty()) return;
  state.pending.add(paths);
  if (state.events) state.events->emit("qz-open", nullptr);
  // Without a window the paths simply wait for the page's next qz_pending.
  if (state.focusWindow) state.focusWindow();
}

std::vector<std::string> launchPaths(int argc, char** argv) {
  std::vector<std::string> paths;
  for (int i = 1; i < argc; ++i) {
    // Options the desktop or a launcher may add are never documents.
    if (argv[i] == nullptr || argv[i][0] == '-') continue;
    paths.emplace_back(argv[i]);
  }
  return paths;
}

}  // namespace qf::host
