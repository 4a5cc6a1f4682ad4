/*
 * Fills the bridge with commands: the pending-paths and quit handlers are defined here, the rest
 * come from one function per group. Handlers here hold `state` by reference, so it must outlive
 * their last call.
 */
#include "host/commands/command_table.h"

#include <glib.h>

#include "host/commands/file_commands.h"
#include "host/commands/media_commands.h"
#include "host/commands/menu_commands.h"
#include "host/commands/panel_commands.h"
#include "host/commands/photo_commands.h"
#include "host/commands/print_commands.h"

namespace qf::host {
namespace {

gboolean runQuit(gpointer data) {
  auto* state = static_cast<AppState*>(data);
  if (state->quit) state->quit();
  // Removes the idle source, so each request runs the quit once.
  return G_SOURCE_REMOVE;
}

}  // namespace

void addCommands(Bridge& bridge, AppState& state) {
  bridge.add({"qz_pending", Runs::Main, {}, false, [&state](const Request&) {
                // Starts as an array so that an empty queue answers [] and not null. Taking
                // empties the queue, so a second call gets only newer paths.
                nlohmann::json list = nlohmann::json::array();
                for (auto& path : state.pending.take()) list.push_back(std::move(path));
                return Response::value(std::move(list));
              }});

  // The answer has to leave before the program does, so the quit waits for
  // the next turn of the main loop.
  bridge.add({"qz_quit", Runs::Main, {}, false, [&state](const Request&) {
                g_idle_add(runQuit, &state);
                return Response::value(nullptr);
              }});
  addMediaCommands(bridge, state);
  addFileCommands(bridge, state);
  addPanelCommands(bridge, state);
  addPhotoCommands(bridge, state);
  addMenuCommands(bridge, state);
  addPrintCommands(bridge, state);
}

}  // namespace qf::host
