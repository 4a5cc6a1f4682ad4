#pragma once
// The window's menu bar, built whole in one routine from the engine's menu
// table, in the language qf::tx speaks now, with File › Revert To from the
// page's last list. It is never changed in place: every change builds a new
// bar that replaces the old one.
#include <functional>
#include <string>

#include <gtk/gtk.h>

#include "host/commands/revert_state.h"

namespace qf::host {

struct MenuHandlers {
  // An own item was chosen: its id goes to the page as qz-menu.
  std::function<void(const std::string& id)> own;
  // A system item ("cut", "about", …), carried out by the window.
  std::function<void(const std::string& what)> system;
};

struct BuiltMenuBar {
  GtkWidget* bar = nullptr;          // a floating GtkMenuBar
  GtkAccelGroup* accels = nullptr;   // its accelerators, owned by the caller
};

// `handlers` must outlive the bar.
BuiltMenuBar buildMenuBar(const RevertMenu& revert, const MenuHandlers& handlers);

// "CmdOrCtrl+Shift+O" as a GTK accelerator ("<Primary><Shift>o"); the key and
// modifiers through `key` and `mods`, false for a text GTK cannot read.
bool parseAccelerator(const std::string& accel, guint* key, GdkModifierType* mods);

}  // namespace qf::host
