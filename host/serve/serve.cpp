/*
 * Wires the bridge, the application state and the HTTP server together and runs them on GLib's
 * default main loop until a signal or state.quit ends it. The event sink, the quit callback and
 * the commands are set before the loop starts, so requests dispatched from it find them ready.
 */
#include "host/serve/serve.h"

#include <gio/gio.h>
#include <glib-unix.h>

#include <csignal>
#include <cstdio>

#include "host/commands/command_table.h"

namespace qf::host {
namespace {

gboolean onSignal(gpointer loop) {
  g_main_loop_quit(static_cast<GMainLoop*>(loop));
  // Keeps the source installed after it fires, so its id is still valid when serveMain removes it.
  return G_SOURCE_CONTINUE;
}

std::filesystem::path defaultStore() {
  return std::filesystem::path(g_get_user_data_dir()) / "quirefold" / "Zines";
}

}  // namespace

int serveMain(const ServeOptions& options) {
  Bridge bridge;
  AppState state;
  state.store = options.store.empty() ? defaultStore() : std::filesystem::absolute(options.store);

  std::string token;
  try {
    token = newToken();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "quirefold serve: %s\n", e.what());
    return 1;
  }
  // Declared after the bridge and the state it refers to, so it is destroyed before them.
  Server server(bridge, state, token);
  server.setVerbose(!options.quiet);
  state.events = &server.events();

  std::string error;
  if (!server.start(options.port, error)) {
    std::fprintf(stderr, "quirefold serve: cannot listen on 127.0.0.1:%d: %s\n", options.port, error.c_str());
    return 1;
  }

  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  state.quit = [loop] { g_main_loop_quit(loop); };
  addCommands(bridge, state);
  guint sigint = g_unix_signal_add(SIGINT, onSignal, loop);
  guint sigterm = g_unix_signal_add(SIGTERM, onSignal, loop);

  const std::string url = server.url();
  std::printf("Quirefold is serving at %s\n", url.c_str());
  // A piped stdout is fully buffered, so a reader would otherwise wait for the address while the
  // loop runs.
  std::fflush(stdout);

  if (options.open) {
    GError* err = nullptr;
    if (!g_app_info_launch_default_for_uri(url.c_str(), nullptr, &err)) {
      if (!options.quiet) std::fprintf(stderr, "quirefold serve: cannot open a browser: %s\n", err->message);
      g_error_free(err);
    }
  }

  g_main_loop_run(loop);

  // Let the answer to qz_quit (and anything else already written) leave
  // before the sockets close.
  gint64 until = g_get_monotonic_time() + 200 * 1000;
  // With FALSE an iteration does not wait for events, so this ends once nothing is ready, or after
  // about 200 ms.
  while (g_get_monotonic_time() < until && g_main_context_iteration(nullptr, FALSE)) {
  }

  g_source_remove(sigint);
  g_source_remove(sigterm);
  state.events = nullptr;
  g_main_loop_unref(loop);
  return 0;
}

}  // namespace qf::host
