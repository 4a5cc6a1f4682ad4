/*
 * A mutex-guarded queue of paths; take swaps the whole list out, so each queued entry is handed
 * over once.
 */
#include "host/bridge/pending.h"

namespace qf::host {

void Pending::add(const std::vector<std::string>& paths) {
  std::lock_guard lock(mutex_);
  paths_.insert(paths_.end(), paths.begin(), paths.end());
}

std::vector<std::string> Pending::take() {
  std::vector<std::string> taken;
  {
    std::lock_guard lock(mutex_);
    taken.swap(paths_);
  }
  return taken;
}

}  // namespace qf::host
