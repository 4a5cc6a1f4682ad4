/*
 * Guards the one revert menu record with a mutex: get returns a copy, and each setter replaces
 * only its own fields, so language and items can arrive in either order.
 */
#include "host/commands/revert_state.h"

namespace qf::host {

RevertMenu RevertState::get() const {
  std::lock_guard<std::mutex> held(lock_);
  return menu_;
}

void RevertState::setLang(std::string lang) {
  std::lock_guard<std::mutex> held(lock_);
  menu_.lang = std::move(lang);
}

void RevertState::setItems(std::vector<std::pair<std::string, std::string>> items, bool on) {
  std::lock_guard<std::mutex> held(lock_);
  menu_.items = std::move(items);
  menu_.on = on;
}

RevertState& revertState() {
  static RevertState state;
  return state;
}

}  // namespace qf::host
