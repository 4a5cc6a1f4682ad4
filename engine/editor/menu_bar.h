#pragma once
// The menu bar, the one table that the host's native bar and the page's own
// bar (in a browser) are both built from. Labels are English here and pass
// through Tx where they are shown; the application menu's title never does.
#include <string>
#include <vector>

namespace qf::editor {

struct MenuEntry {
  enum class Kind { Own, System, Separator, RevertTo };
  Kind kind = Kind::Own;
  // Own items: the id sent with qz-menu. System items: what the system does
  // ("about", "close", "cut", "copy", "paste", "selectall", "fullscreen",
  // "minimize", "zoom"). The Revert To submenu: "revert".
  std::string id;
  std::string label;
  // In the portable form "CmdOrCtrl+Shift+O"; empty for none.
  std::string accel;
};

struct Menu {
  std::string title;
  bool translated = true;
  std::vector<MenuEntry> entries;
};

// The five menus, in order.
const std::vector<Menu>& menuBar();

// The Revert To submenu's own texts and its Browse item's id.
inline constexpr const char* kRevertToLabel = "Revert To";
inline constexpr const char* kBrowseVersionsLabel = "Browse All Versions…";
inline constexpr const char* kBrowseVersionsId = "versions";
// At most this many versions are listed in Revert To.
inline constexpr size_t kRevertToMax = 8;

}  // namespace qf::editor
