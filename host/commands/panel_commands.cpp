/*
 * Registers the page's commands for file panels, the Downloads folder, the version and updates.
 * Save and open share one asynchronous path: the arguments become a PanelRequest, a panel is
 * shown, and its callback turns the chosen paths into the answer. In test builds a queue of
 * prepared answers is consulted before a panel is shown, and one more command fills it.
 */
#include "host/commands/panel_commands.h"

#include "host/commands/build_info.h"
#include "host/commands/file_panel.h"
#include "host/commands/test_answers.h"
#include "host/commands/updater.h"
#include "host/commands/user_dirs.h"

namespace qf::host {
namespace {

#if QF_TESTING
// Null and a string pass for either kind of panel. An array passes only with `list` set and only
// if its items are all strings, so an empty one passes too.
bool isPathAnswer(const nlohmann::json& v, bool list) {
  if (v.is_null() || v.is_string()) return true;
  if (!list || !v.is_array()) return false;
  for (const auto& item : v) {
    if (!item.is_string()) return false;
  }
  return true;
}

// What the media picker answers: the chosen paths, or null for Cancel.
bool isPathList(const nlohmann::json& v) { return v.is_null() || (v.is_array() && isPathAnswer(v, true)); }
#endif

void addPanel(Bridge& bridge, AppState& state, const char* name, const char* panel, PanelRequest::Kind kind,
              std::vector<Arg> args) {
  // The handler runs after this function has returned, so it owns copies of both names, while
  // `state` is held by reference and must live as long as the handler. The null slot is where the
  // other commands put a handler that returns its Response directly.
  bridge.add({name, Runs::MainAsync, std::move(args), false, nullptr,
              [&state, name = std::string(name), panel = std::string(panel), kind](const Request& r,
                                                                                  AsyncAnswer answer) {
                // Built before the queue is looked at, so arguments refused here do not use up a
                // queued answer.
                const PanelRequest request = panelRequest(kind, r.args, name);
#if QF_TESTING
                if (auto queued = takeTestAnswer(panel)) {
                  answer(Response::value(std::move(*queued)));
                  return;
                }
#endif
                GtkWindow* parent = state.panelParent ? state.panelParent() : nullptr;
                // The callback holds copies of `request` and `answer`, because the user may close
                // the panel after this handler has returned.
                const bool shown = showFilePanel(parent, request,
                                                 [request, answer](std::optional<std::vector<std::string>> chosen) {
                                                   answer(Response::value(panelAnswer(request, chosen)));
                                                 });
                if (!shown) answer(Response::error(name + ": there is no display to show a panel on"));
              }});
}

}  // namespace

void addPanelCommands(Bridge& bridge, AppState& state) {
  addPanel(bridge, state, "qz_save_panel", "save", PanelRequest::Kind::Save,
           {{"defaultPath", ArgType::StringOrNull, true}, {"filters", ArgType::Array, true}});
  addPanel(bridge, state, "qz_open_panel", "open", PanelRequest::Kind::Open,
           {{"multiple", ArgType::Boolean, true},
            {"directory", ArgType::Boolean, true},
            {"defaultPath", ArgType::StringOrNull, true},
            {"filters", ArgType::Array, true}});

  bridge.add({"qz_downloads_dir", Runs::Main, {}, false,
              [](const Request&) { return Response::value(downloadsDir()); }});
  bridge.add({"qz_version", Runs::Main, {}, false,
              [](const Request&) { return Response::value(buildStamp().version); }});

  addUpdateCommands(bridge, buildUpdateConfig());

#if QF_TESTING
  // End-to-end tests answer the panels instead of a person: `answer` is what
  // the next call of that panel answers (null for Cancel), in queue order.
  bridge.add({"qz_test_queue", Runs::Main, {{"panel", ArgType::String}, {"answer", ArgType::Any}}, false,
              [](const Request& r) {
                const std::string panel = r.args.at("panel").get<std::string>();
                if (panel != "save" && panel != "open" && panel != "media")
                  return Response::error("qz_test_queue: panel must be \"save\", \"open\" or \"media\"");
                const nlohmann::json& answer = r.args.at("answer");
                // The shapes differ by panel: "/a" is fine for save and open but refused for
                // media, and ["/a"] is fine for open and media but refused for save.
                if (panel == "media" ? !isPathList(answer) : !isPathAnswer(answer, panel == "open"))
                  return Response::error(panel == "save"   ? "qz_test_queue: a save answer must be a path or null"
                                         : panel == "open" ? "qz_test_queue: an open answer must be a path, an array of paths or null"
                                                           : "qz_test_queue: a media answer must be an array of paths or null");
                queueTestAnswer(panel, answer);
                return Response::value(nullptr);
              }});
#endif
}

}  // namespace qf::host
