#pragma once
// What File › Revert To shows between rebuilds of the menu bar, as the page
// last sent it, and the language the bar was last asked for. One record for
// the process; it is locked only while read or replaced, never while a bar
// is being built.
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace qf::host {

struct RevertMenu {
  std::vector<std::pair<std::string, std::string>> items;  // (id, label)
  bool on = false;       // Revert To and its Browse item enabled
  std::string lang;      // empty: English
};

class RevertState {
 public:
  RevertMenu get() const;
  void setLang(std::string lang);
  void setItems(std::vector<std::pair<std::string, std::string>> items, bool on);

 private:
  mutable std::mutex lock_;
  RevertMenu menu_;
};

RevertState& revertState();

}  // namespace qf::host
