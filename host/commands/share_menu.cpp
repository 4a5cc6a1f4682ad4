/*
 * Builds a popover of four buttons for one shared file and routes each click to a desktop call.
 * Every button owns a MenuItem holding copies of the file and the calls, so the caller's objects
 * need not outlive showShareMenu. onItem closes the popover, finds its window and picks the call
 * by the button's index. The application chooser and the clipboard finish their work later, so
 * each gets its own heap copy of what it needs, released by its callback.
 */
#include "host/commands/share_menu.h"

#include <gio/gio.h>

#include <memory>

#include "engine/i18n/tx.h"
#include "host/commands/reveal.h"

namespace qf::host {
namespace {

namespace fs = std::filesystem;

// Empty when the path has no URI form, for example a relative path; the reason is dropped.
std::string uriOf(const fs::path& file) {
  gchar* uri = g_filename_to_uri(file.c_str(), nullptr, nullptr);
  std::string out = uri ? uri : "";
  g_free(uri);
  return out;
}

std::string spawnArgv(const std::vector<std::string>& argv) {
  // The pointers borrow from argv, which outlives the call, and the closing null marks the end of
  // the vector.
  std::vector<gchar*> args;
  for (const auto& a : argv) args.push_back(const_cast<gchar*>(a.c_str()));
  args.push_back(nullptr);
  GError* error = nullptr;
  // Without the do-not-reap flag GLib collects the finished child itself, so no process id is
  // kept.
  if (g_spawn_async(nullptr, args.data(), nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, nullptr, &error)) return {};
  std::string reason = error->message;
  g_error_free(error);
  return reason;
}

void onChosen(GtkDialog* dialog, gint response, gpointer data) {
  // Takes over the path chooseApp allocated, so it is freed on cancel as well as on OK.
  std::unique_ptr<fs::path> file(static_cast<fs::path*>(data));
  if (response == GTK_RESPONSE_OK) {
    if (GAppInfo* app = gtk_app_chooser_get_app_info(GTK_APP_CHOOSER(dialog))) {
      GFile* f = g_file_new_for_path(file->c_str());
      GList* files = g_list_append(nullptr, f);
      // A failure shows in the chosen application, or nowhere: the page had its answer.
      g_app_info_launch(app, files, nullptr, nullptr);
      // Frees only the list cells; the file and the application each need their own unref.
      g_list_free(files);
      g_object_unref(f);
      g_object_unref(app);
    }
  }
  gtk_widget_destroy(GTK_WIDGET(dialog));
}

void chooseApp(GtkWindow* parent, const fs::path& file) {
  GFile* f = g_file_new_for_path(file.c_str());
  GtkWidget* dialog = gtk_app_chooser_dialog_new(parent, GTK_DIALOG_MODAL, f);
  g_object_unref(f);
  g_signal_connect(dialog, "response", G_CALLBACK(onChosen), new fs::path(file));
  gtk_widget_show(dialog);
}

struct Clip {
  CopiedFile forms;
};

void clipGet(GtkClipboard*, GtkSelectionData* selection, guint info, gpointer data) {
  const CopiedFile& f = static_cast<Clip*>(data)->forms;
  // `info` is the last number of the matching row in copyToClipboard's table, so the two must
  // change together.
  const std::string& text = info == 0 ? f.uriList : info == 1 ? f.gnomeCopied : f.text;
  if (info == 2) {
    gtk_selection_data_set_text(selection, text.c_str(), static_cast<gint>(text.size()));
    return;
  }
  gtk_selection_data_set(selection, gtk_selection_data_get_target(selection), 8,
                         reinterpret_cast<const guchar*>(text.data()), static_cast<gint>(text.size()));
}

// GTK calls this when the clipboard gets new contents, which is when the forms are last needed.
void clipClear(GtkClipboard*, gpointer data) { delete static_cast<Clip*>(data); }

void copyToClipboard(const fs::path& file) {
  static const GtkTargetEntry targets[] = {
      {const_cast<gchar*>("text/uri-list"), 0, 0},
      {const_cast<gchar*>("x-special/gnome-copied-files"), 0, 1},
      {const_cast<gchar*>("UTF8_STRING"), 0, 2},
      {const_cast<gchar*>("text/plain;charset=utf-8"), 0, 2},
  };
  GtkClipboard* clipboard = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
  auto* clip = new Clip{copiedFile(file)};
  // When taking the clipboard fails, GTK does not call clipClear, so the data is freed here.
  if (!gtk_clipboard_set_with_data(clipboard, targets, G_N_ELEMENTS(targets), clipGet, clipClear, clip)) delete clip;
}

struct MenuItem {
  GtkWidget* popover;
  fs::path file;
  DesktopCalls calls;
  int which;
};

void onItem(GtkButton*, gpointer data) {
  const auto* item = static_cast<MenuItem*>(data);
  gtk_popover_popdown(GTK_POPOVER(item->popover));
  GtkWidget* top = gtk_widget_get_toplevel(item->popover);
  // The chooser takes a null parent when the popover is not inside a window.
  GtkWindow* parent = GTK_IS_WINDOW(top) ? GTK_WINDOW(top) : nullptr;
  // The numbers are positions in showShareMenu's labels; reordering the labels without these cases
  // would swap the actions.
  switch (item->which) {
    case 0:
      (void)item->calls.spawn(emailArgv(item->file));
      break;
    case 1:
      item->calls.openWith(parent, item->file);
      break;
    case 2:
      item->calls.copy(item->file);
      break;
    default:
      (void)item->calls.reveal(item->file);
  }
}

// Runs when the signal connection goes away with its button, clicked or not.
void freeItem(gpointer data, GClosure*) { delete static_cast<MenuItem*>(data); }

}  // namespace

DesktopCalls systemDesktop() {
  return {spawnArgv, chooseApp, copyToClipboard,
          [](const fs::path& file) { return revealItem(file.string()); }};
}

std::vector<std::string> emailArgv(const fs::path& file) { return {"xdg-email", "--attach", file.string()}; }

CopiedFile copiedFile(const fs::path& file) {
  const std::string uri = uriOf(file);
  return {uri + "\r\n", "copy\n" + uri, file.string()};
}

GtkWidget* showShareMenu(GtkWidget* anchor, const GdkRectangle& at, const fs::path& file, const DesktopCalls& calls) {
  GtkWidget* popover = gtk_popover_new(anchor);
  gtk_popover_set_pointing_to(GTK_POPOVER(popover), &at);
  gtk_popover_set_position(GTK_POPOVER(popover), GTK_POS_BOTTOM);
  GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  gtk_container_set_border_width(GTK_CONTAINER(box), 6);
  const char* labels[] = {"Send by Email…", "Open With…", "Copy to Clipboard", "Show in Files"};
  for (int i = 0; i < 4; ++i) {
    GtkWidget* button = gtk_model_button_new();
    g_object_set(button, "text", tx(labels[i]).c_str(), nullptr);
    g_signal_connect_data(button, "clicked", G_CALLBACK(onItem), new MenuItem{popover, file, calls, i}, freeItem,
                          GConnectFlags{});
    gtk_box_pack_start(GTK_BOX(box), button, FALSE, FALSE, 0);
  }
  gtk_container_add(GTK_CONTAINER(popover), box);
  // Only the contents are shown here; the popover itself appears with the popup call at the end.
  gtk_widget_show_all(box);
  // The popover goes with its anchor; closed, it is not needed again.
  g_signal_connect(popover, "closed", G_CALLBACK(+[](GtkPopover* p, gpointer) {
                     // Destruction waits for an idle turn because the popover is still emitting
                     // its signal, and onItem still asks it for its toplevel after closing it.
                     g_idle_add(+[](gpointer w) {
                       gtk_widget_destroy(GTK_WIDGET(w));
                       return G_SOURCE_REMOVE;
                     }, p);
                   }),
                   nullptr);
  gtk_popover_popup(GTK_POPOVER(popover));
  return popover;
}

}  // namespace qf::host
