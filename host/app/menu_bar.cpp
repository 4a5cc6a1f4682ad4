/*
 * Turns the editor's menu description into GTK widgets and routes activated items to one of two
 * callbacks. buildMenuBar walks the menus and entries; item() makes each clickable entry and ties
 * a Choice to it, which onActivate later reads to pick the handler. Shortcuts pass through
 * parseAccelerator into one accelerator group for the whole bar.
 */
#include "host/app/menu_bar.h"

#include <cctype>

#include "engine/editor/menu_bar.h"
#include "engine/i18n/tx.h"

namespace qf::host {

namespace {

using editor::MenuEntry;

// Owned by the signal connection and deleted with it. The handlers are only borrowed, so the
// MenuHandlers given to buildMenuBar must outlive the widgets.
struct Choice {
  const MenuHandlers* handlers;
  std::string id;
  bool system;
};

// An empty callback makes the item do nothing.
void onActivate(GtkMenuItem*, gpointer data) {
  auto* c = static_cast<Choice*>(data);
  if (c->system) {
    if (c->handlers->system) c->handlers->system(c->id);
  } else if (c->handlers->own) {
    c->handlers->own(c->id);
  }
}

GtkWidget* item(const std::string& label, const std::string& id, bool system, bool enabled,
                const MenuHandlers& handlers) {
  GtkWidget* w = gtk_menu_item_new_with_label(label.c_str());
  gtk_widget_set_sensitive(w, enabled);
  g_object_set_data_full(G_OBJECT(w), "qz-id", g_strdup(id.c_str()), g_free);
  auto* choice = new Choice{&handlers, id, system};
  g_signal_connect_data(w, "activate", G_CALLBACK(onActivate), choice,
                        [](gpointer data, GClosure*) { delete static_cast<Choice*>(data); }, GConnectFlags(0));
  return w;
}

// A shortcut that cannot be parsed is left out silently; the item itself still works.
void accelerate(GtkWidget* w, const std::string& accel, GtkAccelGroup* group) {
  guint key = 0;
  GdkModifierType mods = GdkModifierType(0);
  if (accel.empty() || !parseAccelerator(accel, &key, &mods)) return;
  gtk_widget_add_accelerator(w, "activate", group, key, mods, GTK_ACCEL_VISIBLE);
}

// Lists at most kRevertToMax versions, and the separator appears only when at least one was added.
// revert.on enables both the parent item and the browse entry.
GtkWidget* revertSubmenu(const RevertMenu& revert, const MenuHandlers& handlers) {
  GtkWidget* top = item(tx(editor::kRevertToLabel), "revert", false, revert.on, handlers);
  GtkWidget* menu = gtk_menu_new();
  size_t used = 0;
  for (const auto& [id, label] : revert.items) {
    if (used == editor::kRevertToMax) break;
    gtk_menu_shell_append(GTK_MENU_SHELL(menu), item(label, id, false, true, handlers));
    ++used;
  }
  if (used > 0) gtk_menu_shell_append(GTK_MENU_SHELL(menu), gtk_separator_menu_item_new());
  gtk_menu_shell_append(GTK_MENU_SHELL(menu),
                        item(tx(editor::kBrowseVersionsLabel), editor::kBrowseVersionsId, false, revert.on, handlers));
  gtk_menu_item_set_submenu(GTK_MENU_ITEM(top), menu);
  return top;
}

}  // namespace

// "CmdOrCtrl+Shift+Z" becomes "<Primary><Shift>z". In "CmdOrCtrl++" the first plus splits off the
// modifier and the remaining "+" is the key, giving "<Primary>plus". An unknown modifier returns
// false and leaves key and mods untouched.
bool parseAccelerator(const std::string& accel, guint* key, GdkModifierType* mods) {
  std::string gtk;
  std::string rest = accel;
  for (;;) {
    size_t plus = rest.find('+');
    // A lone "+" at the end is the key itself.
    if (plus == std::string::npos || plus + 1 == rest.size()) break;
    std::string mod = rest.substr(0, plus);
    if (mod == "CmdOrCtrl")
      gtk += "<Primary>";
    else if (mod == "Shift")
      gtk += "<Shift>";
    else if (mod == "Alt")
      gtk += "<Alt>";
    else
      return false;
    rest = rest.substr(plus + 1);
  }
  if (rest.size() == 1) {
    // GTK parses key names, not characters, so "," has to become "comma". Letters are lowered
    // because Shift is stated separately.
    guint keyval = gdk_unicode_to_keyval(static_cast<guint32>(std::tolower(static_cast<unsigned char>(rest[0]))));
    gchar* name = gdk_keyval_name(keyval);
    if (!name) return false;
    gtk += name;
  } else {
    gtk += rest;
  }
  gtk_accelerator_parse(gtk.c_str(), key, mods);
  // GTK reports a failed parse by setting the key to zero.
  return *key != 0;
}

// The caller receives the accelerator group's reference and must release it; the bar is a new
// widget still to be put into a container.
BuiltMenuBar buildMenuBar(const RevertMenu& revert, const MenuHandlers& handlers) {
  BuiltMenuBar out;
  out.accels = gtk_accel_group_new();
  out.bar = gtk_menu_bar_new();
  for (const editor::Menu& m : editor::menuBar()) {
    GtkWidget* top = gtk_menu_item_new_with_label(m.translated ? tx(m.title).c_str() : m.title.c_str());
    GtkWidget* menu = gtk_menu_new();
    gtk_menu_set_accel_group(GTK_MENU(menu), out.accels);
    for (const MenuEntry& e : m.entries) {
      GtkWidget* w = nullptr;
      switch (e.kind) {
        case MenuEntry::Kind::Separator: w = gtk_separator_menu_item_new(); break;
        case MenuEntry::Kind::RevertTo: w = revertSubmenu(revert, handlers); break;
        case MenuEntry::Kind::Own:
        case MenuEntry::Kind::System:
          w = item(tx(e.label), e.id, e.kind == MenuEntry::Kind::System, true, handlers);
          accelerate(w, e.accel, out.accels);
          break;
      }
      gtk_menu_shell_append(GTK_MENU_SHELL(menu), w);
    }
    gtk_menu_item_set_submenu(GTK_MENU_ITEM(top), menu);
    gtk_menu_shell_append(GTK_MENU_SHELL(out.bar), top);
  }
  return out;
}

}  // namespace qf::host
