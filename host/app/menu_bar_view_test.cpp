// The menu bar on a real window under a virtual X server, built through the
// page's two commands: its menus in English and French against the table
// the program promises, File › Revert To from a given list, and choices made
// through GTK's own activation (the item, and its accelerator).
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "host/app/menu_bar.h"
#include "host/bridge/bridge.h"
#include "host/commands/menu_commands.h"
#include "host/commands/revert_state.h"

namespace qf::host {
namespace {

// One expected item. For a separator only the label counts: expectBar checks the widget's type and
// moves on before it looks at id or accel.
struct Row {
  std::string label;  // "—" for a separator
  std::string id;     // "" for none
  std::string accel;  // GTK's form, "" for none
};

using Menus = std::vector<std::pair<std::string, std::vector<Row>>>;

// The bar as this desktop has it: the system items without a counterpart
// here (Services, Hide, Hide Others, Show All) are left out.
const Menus english = {
    {"Quirefold",
     {{"About Quirefold", "about", ""},
      {"Check for Updates…", "update", ""},
      {"—", "", ""},
      {"Settings…", "settings", "<Primary>comma"},
      {"—", "", ""},
      {"Quit Quirefold", "quit", "<Primary>q"}}},
    {"File",
     {{"New Zine…", "new", "<Primary>n"},
      {"Open…", "open", "<Primary><Shift>o"},
      {"Projects…", "projects", "<Primary>o"},
      {"—", "", ""},
      {"Save", "save", "<Primary>s"},
      {"Duplicate", "saveas", "<Primary><Shift>s"},
      {"Revert To", "revert", ""},
      {"—", "", ""},
      {"Add from Photos…", "photos", "<Primary><Shift>i"},
      {"—", "", ""},
      {"Print…", "print", "<Primary>p"},
      {"Export PDF…", "export", "<Primary>e"},
      {"Export .zine Copy…", "zinecopy", "<Primary><Shift>e"},
      {"Share…", "share", ""},
      {"—", "", ""},
      {"Close Window", "close", "<Primary>w"}}},
    {"Edit",
     {{"Undo", "undo", "<Primary>z"},
      {"Redo", "redo", "<Primary><Shift>z"},
      {"—", "", ""},
      {"Cut", "cut", "<Primary>x"},
      {"Copy", "copy", "<Primary>c"},
      {"Paste", "paste", "<Primary>v"},
      {"Select All", "selectall", "<Primary>a"}}},
    {"View", {{"Fold Guide", "guide", ""}, {"—", "", ""}, {"Enter Full Screen", "fullscreen", "F11"}}},
    {"Window", {{"Minimize", "minimize", ""}, {"Zoom", "zoom", ""}}},
};

// English label to French label, looked up by text, so the order of the pairs does not matter.
// "Browse All Versions…" is not among them because it is in neither table; the test compares it
// with literals.
const std::vector<std::pair<std::string, std::string>> french = {
    {"About Quirefold", "À propos de Quirefold"}, {"Check for Updates…", "Rechercher les mises à jour…"},
    {"Settings…", "Réglages…"},                   {"Quit Quirefold", "Quitter Quirefold"},
    {"File", "Fichier"},                          {"New Zine…", "Nouveau zine…"},
    {"Open…", "Ouvrir…"},                         {"Projects…", "Projets…"},
    {"Save", "Enregistrer"},                      {"Duplicate", "Dupliquer"},
    {"Revert To", "Revenir à"},                   {"Add from Photos…", "Ajouter depuis Photos…"},
    {"Print…", "Imprimer…"},                      {"Export PDF…", "Exporter en PDF…"},
    {"Export .zine Copy…", "Exporter une copie .zine…"}, {"Share…", "Partager…"},
    {"Close Window", "Fermer la fenêtre"},        {"Edit", "Édition"},
    {"Undo", "Annuler"},                          {"Redo", "Rétablir"},
    {"Cut", "Couper"},                            {"Copy", "Copier"},
    {"Paste", "Coller"},                          {"Select All", "Tout sélectionner"},
    {"View", "Présentation"},                     {"Fold Guide", "Guide de pliage"},
    {"Enter Full Screen", "Passer en plein écran"},
    {"Window", "Fenêtre"},                        {"Minimize", "Réduire"},
    {"Zoom", "Réduire/agrandir"},
};

// A text without a pair comes back unchanged, so a label added to the English table but not here
// makes the French check expect the English words.
std::string inFrench(const std::string& en) {
  for (const auto& [e, f] : french)
    if (e == en) return f;
  return en;
}

// The widgets stay owned by the container; g_list_free releases just the list nodes. The returned
// pointers are therefore borrowed and go stale once install() destroys the bar they came from.
std::vector<GtkWidget*> children(GtkWidget* shell) {
  std::vector<GtkWidget*> out;
  GList* list = gtk_container_get_children(GTK_CONTAINER(shell));
  for (GList* l = list; l; l = l->next) out.push_back(GTK_WIDGET(l->data));
  g_list_free(list);
  return out;
}

// GTK may return null for an item without a label, and a std::string must not be built from null.
std::string labelOf(GtkWidget* item) {
  const char* l = gtk_menu_item_get_label(GTK_MENU_ITEM(item));
  return l ? l : "";
}

// Reads the id the bar stored on the item as object data under "qz-id". An item that carries none
// gives "", which matches the way Row writes it.
std::string idOf(GtkWidget* item) {
  const char* id = static_cast<const char*>(g_object_get_data(G_OBJECT(item), "qz-id"));
  return id ? id : "";
}

// Finds the accelerator backwards: from the closures tied to the item to the group that holds each
// one, then to the key registered with that closure. An item without closures gives ""; with
// several, the last one found wins.
std::string accelOf(GtkWidget* item) {
  std::string out;
  GList* closures = gtk_widget_list_accel_closures(item);
  for (GList* c = closures; c; c = c->next) {
    GtkAccelGroup* group = gtk_accel_group_from_accel_closure(static_cast<GClosure*>(c->data));
    // The predicate compares closure addresses, so it finds this item's own entry even if another
    // entry in the group has the same key. The unary plus turns the lambda into the plain function
    // pointer GTK takes.
    GtkAccelKey* key = gtk_accel_group_find(
        group, +[](GtkAccelKey*, GClosure* cl, gpointer data) -> gboolean { return cl == data; }, c->data);
    if (key) {
      // The name is a new string that must be freed, unlike the key entry, which belongs to the
      // group.
      gchar* name = gtk_accelerator_name(key->accel_key, key->accel_mods);
      out = name;
      g_free(name);
    }
  }
  g_list_free(closures);
  return out;
}

GtkWidget* submenuOf(GtkWidget* item) { return gtk_menu_item_get_submenu(GTK_MENU_ITEM(item)); }

// A window holding the bar the commands build, the way the main window does.
struct Window {
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  BuiltMenuBar built;
  MenuHandlers handlers;
  // Choices in the order they were made. System items get the prefix "system:", so the test can
  // tell which of the two handlers GTK reached.
  std::vector<std::string> chosen;

  // Both handlers capture this, so a Window has to stay where it was constructed: a copy's
  // handlers would still write to the first object's list.
  Window() {
    gtk_container_add(GTK_CONTAINER(window), box);
    handlers.own = [this](const std::string& id) { chosen.push_back(id); };
    handlers.system = [this](const std::string& what) { chosen.push_back("system:" + what); };
    gtk_widget_show_all(window);
  }
  // Destroying the window also destroys the box and the bar inside it, while the handlers they use
  // are still alive. The accelerator group is a separate reference held here and has to be
  // released by itself.
  ~Window() {
    gtk_widget_destroy(window);
    if (built.accels) g_object_unref(built.accels);
  }
  // Serves both as the first build and as the hook the commands call. The old bar and its
  // accelerators go first, since otherwise the window would keep two bars, and a shortcut could
  // still reach an item of the old one.
  std::string install() {
    if (built.bar) gtk_widget_destroy(built.bar);
    if (built.accels) {
      // The window holds its own reference to the group, so it must be detached as well as
      // released here.
      gtk_window_remove_accel_group(GTK_WINDOW(window), built.accels);
      g_object_unref(built.accels);
    }
    built = buildMenuBar(revertState().get(), handlers);
    gtk_window_add_accel_group(GTK_WINDOW(window), built.accels);
    // The bar arrives floating; packing it gives the box ownership, which is why there is no unref
    // for it.
    gtk_box_pack_start(GTK_BOX(box), built.bar, FALSE, FALSE, 0);
    gtk_widget_show_all(built.bar);
    return "";
  }
  GtkWidget* menu(size_t i) { return submenuOf(children(built.bar).at(i)); }
  GtkWidget* revertTo() { return children(menu(1)).at(6); }
};

// Turns the callback into a plain return value by running the main loop until the answer is there.
// An answer given during the call itself skips the loop. The callback writes to a local, so this
// function must not return before it has run.
Response call(Bridge& bridge, const std::string& name, const nlohmann::json& body) {
  std::optional<Response> got;
  bridge.call(name, body.dump(), {}, [&](Response r) { got = std::move(r); });
  while (!got) g_main_context_iteration(nullptr, TRUE);
  return *got;
}

// The ASSERTs on sizes guard the indexing that follows. A failing ASSERT leaves this function but
// not the test that called it.
void expectBar(Window& w, bool inFr) {
  std::vector<GtkWidget*> tops = children(w.built.bar);
  ASSERT_EQ(tops.size(), english.size());
  for (size_t m = 0; m < english.size(); ++m) {
    // The application menu's title is the program's name in every language.
    EXPECT_EQ(labelOf(tops[m]), inFr && m > 0 ? inFrench(english[m].first) : english[m].first);
    std::vector<GtkWidget*> items = children(submenuOf(tops[m]));
    ASSERT_EQ(items.size(), english[m].second.size()) << english[m].first;
    for (size_t i = 0; i < items.size(); ++i) {
      const Row& want = english[m].second[i];
      if (want.label == "—") {
        EXPECT_TRUE(GTK_IS_SEPARATOR_MENU_ITEM(items[i])) << english[m].first << " " << i;
        continue;
      }
      EXPECT_EQ(labelOf(items[i]), inFr ? inFrench(want.label) : want.label);
      EXPECT_EQ(idOf(items[i]), want.id);
      EXPECT_EQ(accelOf(items[i]), want.accel) << want.label;
      // Whether Revert To is enabled depends on the last list sent, so the test checks it
      // separately.
      if (want.id != "revert") {
        EXPECT_TRUE(gtk_widget_get_sensitive(items[i])) << want.label;
      }
    }
  }
}

// The steps build on each other: the revert list and the language persist between calls, so moving
// a step changes what the later ones find.
TEST(MenuBarInAWindow, BuiltFromTheTableInBothLanguagesWithRevertToAndChoices) {
  ASSERT_TRUE(gtk_init_check(nullptr, nullptr)) << "needs a display (run under xvfb-run)";
  // Declared before state and bridge so that it is destroyed after them; the installMenu hook
  // refers to it.
  Window w;
  AppState state;
  state.installMenu = [&] { return w.install(); };
  Bridge bridge(1);
  addMenuCommands(bridge, state);
  w.install();  // as at start-up, before the page has said anything

  expectBar(w, false);
  // Before the page's first call Revert To is off and holds only Browse.
  EXPECT_FALSE(gtk_widget_get_sensitive(w.revertTo()));
  std::vector<GtkWidget*> browse = children(submenuOf(w.revertTo()));
  ASSERT_EQ(browse.size(), 1u);
  EXPECT_EQ(labelOf(browse[0]), "Browse All Versions…");
  EXPECT_EQ(idOf(browse[0]), "versions");
  EXPECT_FALSE(gtk_widget_get_sensitive(browse[0]));

  // Ten versions: the first eight, a line, Browse.
  nlohmann::json ten = nlohmann::json::array();
  // Builds pairs of id and label, from ["rv:0","Version 0"] to ["rv:9","Version 9"].
  for (int i = 0; i < 10; ++i)
    ten.push_back(nlohmann::json::array({"rv:" + std::to_string(i), "Version " + std::to_string(i)}));
  ASSERT_EQ(call(bridge, "qz_revert_menu", {{"items", ten}, {"on", true}}).kind, Response::Kind::Json);
  std::vector<GtkWidget*> listed = children(submenuOf(w.revertTo()));
  // Indexes 0 to 7 are versions, 8 is the line and 9 is Browse; versions 8 and 9 are cut off.
  ASSERT_EQ(listed.size(), 10u);
  EXPECT_EQ(labelOf(listed[7]), "Version 7");
  EXPECT_EQ(idOf(listed[7]), "rv:7");
  EXPECT_TRUE(GTK_IS_SEPARATOR_MENU_ITEM(listed[8]));
  EXPECT_TRUE(gtk_widget_get_sensitive(w.revertTo()));
  EXPECT_TRUE(gtk_widget_get_sensitive(listed[9]));

  // None listed but a zine open: only Browse, enabled, no line.
  call(bridge, "qz_revert_menu", {{"items", nlohmann::json::array()}, {"on", true}});
  // The command has replaced the bar, so the earlier item pointers are dead and must be fetched
  // again.
  listed = children(submenuOf(w.revertTo()));
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_TRUE(gtk_widget_get_sensitive(listed[0]));
  // An entry without its label is refused. The bar must stay as it is here, because listed[0] is
  // activated below without being fetched again.
  EXPECT_EQ(call(bridge, "qz_revert_menu", nlohmann::json::parse(R"({"items":[["rv:0"]],"on":true})")).kind, Response::Kind::Error);

  // Choices go through GTK: the item's own activation and its accelerator.
  gtk_menu_item_activate(GTK_MENU_ITEM(children(w.menu(0)).back()));
  gtk_menu_item_activate(GTK_MENU_ITEM(listed[0]));
  gtk_menu_item_activate(GTK_MENU_ITEM(children(w.menu(2)).at(4)));
  EXPECT_TRUE(gtk_accel_groups_activate(G_OBJECT(w.window), GDK_KEY_o, GdkModifierType(GDK_CONTROL_MASK | GDK_SHIFT_MASK)));
  EXPECT_TRUE(gtk_accel_groups_activate(G_OBJECT(w.window), GDK_KEY_q, GDK_CONTROL_MASK));
  // Quit only tells the page, which decides.
  EXPECT_EQ(w.chosen, (std::vector<std::string>{"quit", "versions", "system:copy", "open", "quit"}));

  // A change of language builds the whole bar again; the list survives it,
  // and the language survives the next list.
  call(bridge, "qz_revert_menu", nlohmann::json::parse(R"({"items":[["rv:0","Aujourd’hui, 09:30"]],"on":true})"));
  ASSERT_EQ(call(bridge, "qz_menu_lang", {{"lang", "fr"}}).kind, Response::Kind::Json);
  expectBar(w, true);
  EXPECT_EQ(labelOf(children(submenuOf(w.revertTo())).at(0)), "Aujourd’hui, 09:30");
  call(bridge, "qz_revert_menu", {{"items", nlohmann::json::array()}, {"on", false}});
  // This call sent no language, so a French label shows that the rebuild kept the earlier choice.
  EXPECT_EQ(labelOf(children(submenuOf(w.revertTo())).at(0)), "Parcourir toutes les versions…");
  EXPECT_FALSE(gtk_widget_get_sensitive(w.revertTo()));
  ASSERT_EQ(call(bridge, "qz_menu_lang", {{"lang", "en"}}).kind, Response::Kind::Json);
  expectBar(w, false);
}

}  // namespace
}  // namespace qf::host
