#pragma once
// `quirefold serve`: the page and the command table over a loopback HTTP
// server, for an ordinary browser and for the end-to-end tests. Every request
// must carry the per-launch token, so other local programs and web pages the
// user visits cannot drive the store.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glib.h>

#include "host/bridge/app_state.h"
#include "host/bridge/bridge.h"

namespace qf::host {

struct ServeOptions {
  int port = 47231;  // 0: any free port
  std::filesystem::path store;  // empty: $XDG_DATA_HOME/quirefold/Zines
  bool open = false;
  bool quiet = false;  // no lines about refused requests and failed commands
};

// Options after "serve": --port N, --store DIR, --open, --quiet. On a bad
// argument returns nullopt and a one-line message in `error`.
std::optional<ServeOptions> parseServeArgs(const std::vector<std::string>& args, std::string& error);

// 32 random bytes as 64 hex digits, from getrandom().
std::string newToken();

// The server proper, usable in-process by tests. It runs on GLib's default
// main context, where the bridge delivers its answers too.
class Server {
 public:
  Server(Bridge& bridge, AppState& state, std::string token);
  ~Server();
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  // Listens on 127.0.0.1:port (0: any free port). False and a message on failure.
  bool start(int port, std::string& error);
  int port() const;
  const std::string& token() const;
  std::string url() const;  // http://127.0.0.1:PORT/?t=TOKEN
  // The event sink writing to every open event stream; set as state.events.
  EventSink& events();
  // Refused requests and failed commands, one line each on stderr.
  void setVerbose(bool verbose);
  // How long a connection may stay silent before it is closed.
  void setIdleTimeout(unsigned seconds);

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

// Runs the server until SIGINT or SIGTERM; the process exit code.
int serveMain(const ServeOptions& options);

}  // namespace qf::host
