#include "host/app/media_picker.h"

#include "engine/i18n/tx.h"
#include "host/commands/media_walk.h"

namespace qf::host {
namespace {

// GTK's own dialog answers with this rather than an "accept" response, so
// that a selected folder is returned as chosen instead of being opened.
constexpr gint addResponse = 1;

struct Pick {
  std::function<void(std::vector<std::string>)> done;
  bool answered = false;

  void answer(std::vector<std::string> paths) {
    if (answered) return;
    answered = true;
    done(std::move(paths));
  }
};

std::vector<std::string> takeFilenames(GtkFileChooser* chooser) {
  std::vector<std::string> paths;
  GSList* names = gtk_file_chooser_get_filenames(chooser);
  for (GSList* it = names; it; it = it->next) paths.emplace_back(static_cast<char*>(it->data));
  g_slist_free_full(names, g_free);
  return paths;
}

GtkFileFilter* mediaFilter() {
  GtkFileFilter* filter = gtk_file_filter_new();
  gtk_file_filter_set_name(filter, tx("Photos, PDFs and zines").c_str());
  // Folders always show; among files only what the page can take, with
  // the same case-blind test the folder walk uses.
  gtk_file_filter_add_custom(
      filter, GTK_FILE_FILTER_DISPLAY_NAME,
      [](const GtkFileFilterInfo* info, gpointer) -> gboolean {
        return info->display_name && isAcceptedMedia(info->display_name);
      },
      nullptr, nullptr);
  return filter;
}

// Inside a sandbox only the portal's chooser reaches the user's files.
bool sandboxed() {
  return g_file_test("/.flatpak-info", G_FILE_TEST_EXISTS) || g_getenv("SNAP") != nullptr ||
         g_strcmp0(g_getenv("GTK_USE_PORTAL"), "1") == 0;
}

const std::string& message() {
  static const std::string text = tx("Choose photos, PDFs or whole folders. Hold Ctrl to pick several.");
  return text;
}

void showPortalPicker(GtkWindow* parent, Pick* pick) {
  // The portal offers files or folders, never both in one pick: it gets
  // files, which is what a pick of photos mostly is; whole folders still
  // come in by dropping them on the window.
  GtkFileChooserNative* chooser = gtk_file_chooser_native_new(message().c_str(), parent, GTK_FILE_CHOOSER_ACTION_OPEN,
                                                              tx("Add").c_str(), tx("Cancel").c_str());
  gtk_file_chooser_set_select_multiple(GTK_FILE_CHOOSER(chooser), TRUE);
  gtk_file_chooser_add_filter(GTK_FILE_CHOOSER(chooser), mediaFilter());
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(chooser), TRUE);
  g_object_set_data_full(G_OBJECT(chooser), "qf-pick", pick, [](gpointer data) {
    auto* pick = static_cast<Pick*>(data);
    pick->answer({});
    delete pick;
  });
  g_signal_connect(chooser, "response", G_CALLBACK(+[](GtkNativeDialog* dialog, gint response, gpointer) {
                     auto* pick = static_cast<Pick*>(g_object_get_data(G_OBJECT(dialog), "qf-pick"));
                     pick->answer(response == GTK_RESPONSE_ACCEPT ? takeFilenames(GTK_FILE_CHOOSER(dialog))
                                                                  : std::vector<std::string>());
                     g_object_unref(dialog);
                   }),
                   nullptr);
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(chooser));
}

void showOwnPicker(GtkWindow* parent, Pick* pick) {
  GtkWidget* dialog = gtk_file_chooser_dialog_new(tx("Add").c_str(), parent, GTK_FILE_CHOOSER_ACTION_OPEN,
                                                  tx("Cancel").c_str(), GTK_RESPONSE_CANCEL, tx("Add").c_str(),
                                                  addResponse, nullptr);
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  gtk_file_chooser_set_select_multiple(chooser, TRUE);
  gtk_file_chooser_set_local_only(chooser, TRUE);
  gtk_file_chooser_add_filter(chooser, mediaFilter());
  // A double-clicked file adds at once, as the button does.
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), addResponse);
  gtk_window_set_default_size(GTK_WINDOW(dialog), 900, 600);
  gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
  gtk_window_set_destroy_with_parent(GTK_WINDOW(dialog), TRUE);

  GtkWidget* label = gtk_label_new(message().c_str());
  gtk_label_set_line_wrap(GTK_LABEL(label), TRUE);
  gtk_label_set_xalign(GTK_LABEL(label), 0);
  gtk_widget_show(label);
  gtk_file_chooser_set_extra_widget(chooser, label);

  g_signal_connect_data(
      dialog, "response",
      G_CALLBACK(+[](GtkDialog* dialog, gint response, gpointer data) {
        auto* pick = static_cast<Pick*>(data);
        GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
        if (response == addResponse) {
          std::vector<std::string> paths = takeFilenames(chooser);
          // Add with nothing selected takes the folder being shown, so a
          // whole folder can be picked by opening it.
          if (paths.empty()) {
            if (char* folder = gtk_file_chooser_get_current_folder(chooser)) {
              paths.emplace_back(folder);
              g_free(folder);
            }
          }
          pick->answer(std::move(paths));
        } else {
          pick->answer({});
        }
        gtk_widget_destroy(GTK_WIDGET(dialog));
      }),
      pick,
      [](gpointer data, GClosure*) {
        // Also when the dialog goes with its window, unanswered.
        auto* pick = static_cast<Pick*>(data);
        pick->answer({});
        delete pick;
      },
      GConnectFlags(0));
  gtk_widget_show(dialog);
}

}  // namespace

void showMediaPicker(GtkWindow* parent, std::function<void(std::vector<std::string>)> done) {
  auto* pick = new Pick{std::move(done)};
  if (sandboxed()) {
    showPortalPicker(parent, pick);
  } else {
    showOwnPicker(parent, pick);
  }
}

}  // namespace qf::host
