#include "engine/editor/menu_bar.h"

namespace qf::editor {

namespace {

using Kind = MenuEntry::Kind;

MenuEntry own(const char* id, const char* label, const char* accel = "") { return {Kind::Own, id, label, accel}; }
MenuEntry sys(const char* what, const char* label, const char* accel = "") { return {Kind::System, what, label, accel}; }
MenuEntry line() { return {Kind::Separator, "", "", ""}; }

}  // namespace

// Services, Hide, Hide Others and Show All have no counterpart on a Linux
// desktop and are left out; the rest of the system items are carried out by
// the host (or the page) on the focused field or the window.
const std::vector<Menu>& menuBar() {
  static const std::vector<Menu> bar = {
      {"Quirefold",
       false,
       {sys("about", "About Quirefold"), own("update", "Check for Updates…"), line(),
        own("settings", "Settings…", "CmdOrCtrl+,"), line(), own("quit", "Quit Quirefold", "CmdOrCtrl+Q")}},
      {"File",
       true,
       {own("new", "New Zine…", "CmdOrCtrl+N"), own("open", "Open…", "CmdOrCtrl+Shift+O"),
        own("projects", "Projects…", "CmdOrCtrl+O"), line(), own("save", "Save", "CmdOrCtrl+S"),
        own("saveas", "Duplicate", "CmdOrCtrl+Shift+S"), {Kind::RevertTo, "revert", kRevertToLabel, ""}, line(),
        own("photos", "Add from Photos…", "CmdOrCtrl+Shift+I"), line(), own("print", "Print…", "CmdOrCtrl+P"),
        own("export", "Export PDF…", "CmdOrCtrl+E"), own("zinecopy", "Export .zine Copy…", "CmdOrCtrl+Shift+E"),
        own("share", "Share…"), line(), sys("close", "Close Window", "CmdOrCtrl+W")}},
      {"Edit",
       true,
       {own("undo", "Undo", "CmdOrCtrl+Z"), own("redo", "Redo", "CmdOrCtrl+Shift+Z"), line(),
        sys("cut", "Cut", "CmdOrCtrl+X"), sys("copy", "Copy", "CmdOrCtrl+C"), sys("paste", "Paste", "CmdOrCtrl+V"),
        sys("selectall", "Select All", "CmdOrCtrl+A")}},
      {"View", true, {own("guide", "Fold Guide"), line(), sys("fullscreen", "Enter Full Screen", "F11")}},
      {"Window", true, {sys("minimize", "Minimize"), sys("zoom", "Zoom")}},
  };
  return bar;
}

}  // namespace qf::editor
