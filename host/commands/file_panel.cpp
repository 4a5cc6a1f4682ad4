/*
 * Builds a native GTK file chooser from the page's arguments and turns the choice back into JSON.
 * The arguments are checked into a request before any window exists; showing the panel then
 * derives the start folder, the suggested name and the filter patterns from that request. The
 * caller's callback travels in a record attached to the dialog, so both a response and the
 * dialog's destruction can reach it, and whichever comes first gives the answer. Showing returns
 * at once, and the answer comes later from the main loop.
 */
#include "host/commands/file_panel.h"

#include <gtk/gtk.h>

#include <clocale>
#include <stdexcept>

#include "engine/i18n/tx.h"

namespace qf::host {
namespace {

using Done = std::function<void(std::optional<std::vector<std::string>>)>;

// Owned by the dialog it is attached to, and deleted by the destroy function given with it in
// showFilePanel.
struct Shown {
  Done done;
  bool answered = false;

  // The flag is set before the callback runs, so if the callback leads to the dialog's
  // destruction, the second call finds the answer already given.
  void answer(std::optional<std::vector<std::string>> paths) {
    if (answered) return;
    answered = true;
    done(std::move(paths));
  }
};

bool isDir(const std::string& path) { return g_file_test(path.c_str(), G_FILE_TEST_IS_DIR); }

// `quirefold serve` never starts GTK for its own sake; the first panel does.
// The locale was set by main already, and numbers must keep their point.
bool haveDisplay() {
  // With a window open GTK is already running, and nothing below may touch its setup.
  if (gdk_display_get_default()) return true;
  static bool tried = false;
  static bool ok = false;
  // One attempt per run: a failure is remembered, so later panels are refused without starting GTK
  // again.
  if (!tried) {
    tried = true;
    // Has to come before gtk_init_check, which would otherwise set the locale from the environment
    // itself.
    gtk_disable_setlocale();
    ok = gtk_init_check(nullptr, nullptr);
    std::setlocale(LC_NUMERIC, "C");
  }
  // Asked again each time, because a display that opened once may have been closed since.
  return ok && gdk_display_get_default();
}

std::vector<std::string> chosenPaths(GtkFileChooser* chooser) {
  std::vector<std::string> paths;
  GSList* names = gtk_file_chooser_get_filenames(chooser);
  for (GSList* it = names; it; it = it->next) paths.emplace_back(static_cast<char*>(it->data));
  // The list and the strings in it belong to the caller, so both are freed once the copies are
  // made.
  g_slist_free_full(names, g_free);
  return paths;
}

// Any response but ACCEPT leaves the choice as nullopt, which is how a cancel is told to the
// callback.
void onResponse(GtkNativeDialog* dialog, gint response, gpointer) {
  auto* shown = static_cast<Shown*>(g_object_get_data(G_OBJECT(dialog), "qf-shown"));
  std::optional<std::vector<std::string>> chosen;
  if (response == GTK_RESPONSE_ACCEPT) {
    chosen = chosenPaths(GTK_FILE_CHOOSER(dialog));
    // A chooser that accepts with nothing chosen has chosen nothing.
    if (chosen->empty()) chosen.reset();
  }
  shown->answer(std::move(chosen));
  // Gives up the reference that gtk_file_chooser_native_new returned. This can run the destroy
  // function that deletes the Shown record, so it comes last, after the paths are read and the
  // answer is given.
  g_object_unref(dialog);
}

}  // namespace

// Each letter becomes a bracket pair and other characters stay as they are: "jpg" gives
// "*.[jJ][pP][gG]" and "7z" gives "*.7[zZ]".
std::string caseBlindPattern(std::string_view extension) {
  std::string pattern = "*.";
  for (char c : extension) {
    // Only ASCII letters have two cases here. The bytes of a UTF-8 letter such as "é" come back
    // unchanged and match in that one case.
    const char lower = g_ascii_tolower(c);
    const char upper = g_ascii_toupper(c);
    if (lower != upper) {
      pattern += '[';
      pattern += lower;
      pattern += upper;
      pattern += ']';
    } else if (c == '*' || c == '?' || c == '[' || c == '\\') {
      // Taken as the character itself, never as a wildcard.
      pattern += '[';
      pattern += c;
      pattern += ']';
    } else {
      pattern += c;
    }
  }
  return pattern;
}

// Strict about filters and lenient about the rest: a flag that is not a boolean counts as false,
// and a defaultPath that is not a string is ignored.
PanelRequest panelRequest(PanelRequest::Kind kind, const nlohmann::json& args, const std::string& command) {
  PanelRequest request;
  request.kind = kind;
  auto flag = [&](const char* key) {
    auto it = args.find(key);
    return it != args.end() && it->is_boolean() && it->get<bool>();
  };
  // For Save both flags stay false, whatever the page sent.
  if (kind == PanelRequest::Kind::Open) {
    request.multiple = flag("multiple");
    request.directory = flag("directory");
  }
  if (auto it = args.find("defaultPath"); it != args.end() && it->is_string()) request.defaultPath = it->get<std::string>();

  auto filters = args.find("filters");
  if (filters == args.end() || filters->is_null()) return request;
  if (!filters->is_array()) throw std::runtime_error(command + ": argument filters must be an array");
  for (const auto& item : *filters) {
    // find by key is for objects only. For any other item both iterators are just end(), and the
    // condition below tests is_object first, so they are not read.
    auto name = item.is_object() ? item.find("name") : item.end();
    auto extensions = item.is_object() ? item.find("extensions") : item.end();
    if (!item.is_object() || name == item.end() || !name->is_string() || extensions == item.end() ||
        !extensions->is_array())
      throw std::runtime_error(command + ": each filter must have a name and an array of extensions");
    PanelFilter filter;
    filter.name = name->get<std::string>();
    for (const auto& ext : *extensions) {
      if (!ext.is_string()) throw std::runtime_error(command + ": filter extensions must be strings");
      std::string e = ext.get<std::string>();
      // One leading dot is dropped, so ".pdf" and "pdf" mean the same. A lone "." becomes empty
      // and is refused next.
      if (!e.empty() && e.front() == '.') e.erase(0, 1);
      // A file name cannot contain a slash, so such a pattern could not match. The refusal quotes
      // the extension as the page sent it, dot included.
      if (e.empty() || e.find('/') != std::string::npos)
        throw std::runtime_error(command + ": bad filter extension \"" + ext.get<std::string>() + "\"");
      filter.extensions.push_back(std::move(e));
    }
    // A filter that accepts nothing would hide every file.
    if (!filter.extensions.empty()) request.filters.push_back(std::move(filter));
  }
  return request;
}

nlohmann::json panelAnswer(const PanelRequest& request, const std::optional<std::vector<std::string>>& chosen) {
  if (!chosen || chosen->empty()) return nullptr;
  // An array even when one path was chosen, so the page gets the same shape for any number.
  if (request.kind == PanelRequest::Kind::Open && request.multiple) return *chosen;
  return chosen->front();
}

// For Save, "/home/a/x.pdf" gives the folder "/home/a" and the name "x.pdf" if that folder exists.
PanelStart panelStart(const PanelRequest& request) {
  PanelStart start;
  std::string path = request.defaultPath;
  if (path.empty()) return start;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  // Trailing slashes are gone by now, so "/home/a/" is tested as "/home/a", while "/" is left
  // whole.
  if (isDir(path)) {
    start.folder = path;
    return start;
  }
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) {
    start.name = path;
  } else {
    // In "/x.pdf" the only slash is the first character; cutting before it would leave an empty
    // folder instead of the root.
    start.folder = slash == 0 ? "/" : path.substr(0, slash);
    start.name = path.substr(slash + 1);
    // A folder that does not exist is dropped but the name stays, so a Save to "/gone/x.pdf" still
    // suggests "x.pdf".
    if (!isDir(start.folder)) start.folder.clear();
  }
  if (request.kind == PanelRequest::Kind::Open && !g_file_test(path.c_str(), G_FILE_TEST_IS_REGULAR))
    start.name.clear();
  return start;
}

bool showFilePanel(GtkWindow* parent, const PanelRequest& request, Done done) {
  // The one way to return false, taken before anything has been created or the callback handed on.
  if (!haveDisplay()) return false;

  const bool save = request.kind == PanelRequest::Kind::Save;
  // Save is tested first, so it wins over the directory flag even in a request that was not made
  // by panelRequest.
  const GtkFileChooserAction action = save                ? GTK_FILE_CHOOSER_ACTION_SAVE
                                      : request.directory ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER
                                                          : GTK_FILE_CHOOSER_ACTION_OPEN;
  const std::string title = save ? tx("Save") : request.directory ? tx("Choose a Folder") : tx("Open");
  // GTK's own button labels, in the language GTK was started in.
  GtkFileChooserNative* chooser = gtk_file_chooser_native_new(title.c_str(), parent, action, nullptr, nullptr);
  GtkFileChooser* fc = GTK_FILE_CHOOSER(chooser);
  // The answer consists of file names, so only places that have a local path may be chosen.
  gtk_file_chooser_set_local_only(fc, TRUE);
  if (save) {
    // The panel itself asks before an existing file is replaced, so an accepted Save path has
    // already been confirmed.
    gtk_file_chooser_set_do_overwrite_confirmation(fc, TRUE);
  } else {
    gtk_file_chooser_set_select_multiple(fc, request.multiple);
  }

  const PanelStart start = panelStart(request);
  if (!start.folder.empty()) gtk_file_chooser_set_current_folder(fc, start.folder.c_str());
  if (!start.name.empty()) {
    // For Save the name is only text in the entry and need not exist; for Open an existing file is
    // selected instead.
    if (save) {
      gtk_file_chooser_set_current_name(fc, start.name.c_str());
    } else {
      gtk_file_chooser_set_filename(fc, (start.folder + "/" + start.name).c_str());
    }
  }

  // The patterns describe file names, so a panel that chooses folders gets none.
  if (!request.directory) {
    for (const PanelFilter& f : request.filters) {
      GtkFileFilter* filter = gtk_file_filter_new();
      gtk_file_filter_set_name(filter, f.name.c_str());
      for (const std::string& ext : f.extensions) gtk_file_filter_add_pattern(filter, caseBlindPattern(ext).c_str());
      gtk_file_chooser_add_filter(fc, filter);  // takes the floating reference
    }
  }

  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(chooser), TRUE);
  // Whatever ends the panel, even its destruction unanswered, answers once.
  g_object_set_data_full(G_OBJECT(chooser), "qf-shown", new Shown{std::move(done)}, [](gpointer data) {
    auto* shown = static_cast<Shown*>(data);
    shown->answer(std::nullopt);
    delete shown;
  });
  // Connected after the record is attached and before the panel is shown, so onResponse can count
  // on finding it.
  g_signal_connect(chooser, "response", G_CALLBACK(onResponse), nullptr);
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(chooser));
  return true;
}

}  // namespace qf::host
