#pragma once
// The system's open and save panels (GtkFileChooserNative, so that a desktop
// portal shows its own when there is one), and what the page asks of them.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/bridge/app_state.h"

namespace qf::host {

struct PanelFilter {
  std::string name;                     // "PDF document"
  std::vector<std::string> extensions;  // "pdf", without the dot
};

struct PanelRequest {
  enum class Kind { Save, Open };
  Kind kind = Kind::Open;
  bool multiple = false;   // Open: several paths may be chosen
  bool directory = false;  // Open: folders instead of files
  std::string defaultPath;  // a folder, a file, or a folder and the name to suggest
  std::vector<PanelFilter> filters;
};

// The request from a command's arguments (defaultPath, filters, multiple,
// directory; all optional). Throws std::runtime_error with the refusal text,
// prefixed by `command`, when a filter is malformed.
PanelRequest panelRequest(PanelRequest::Kind kind, const nlohmann::json& args, const std::string& command);

// A shell pattern matching "*.<extension>" in any case: GTK 3 matches
// patterns case-sensitively, and photos come as .JPG as often as .jpg.
std::string caseBlindPattern(std::string_view extension);

// The command's answer for a choice: null when cancelled; a path for Save
// and for a single Open; an array of paths for Open with `multiple`.
nlohmann::json panelAnswer(const PanelRequest& request, const std::optional<std::vector<std::string>>& chosen);

// Where the panel starts: the folder to show and, for Save, the name to
// suggest. A default path naming an existing folder is the folder itself; any
// other path is a folder and a name, the name kept only for Save (and, for
// Open, selected when that file exists).
struct PanelStart {
  std::string folder;  // empty: the panel's own choice
  std::string name;    // empty: none
};
PanelStart panelStart(const PanelRequest& request);

// Shows the panel, modal to `parent` when there is one, and calls `done`
// exactly once with the chosen paths, nullopt for Cancel (also when the
// panel goes away unanswered). Main thread only. Returns false, without
// calling `done`, when there is no display to show a panel on.
bool showFilePanel(GtkWindow* parent, const PanelRequest& request,
                   std::function<void(std::optional<std::vector<std::string>>)> done);

}  // namespace qf::host
