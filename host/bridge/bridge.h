#pragma once
// The command table behind both transports. A call is a name plus a JSON
// object (or raw bytes and x-… headers); the bridge checks the arguments
// against the command's declaration before its handler ever runs.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "host/bridge/command.h"

namespace qf::host {

class WorkerPool;

class Bridge {
 public:
  explicit Bridge(unsigned poolThreads = 4);
  ~Bridge();
  Bridge(const Bridge&) = delete;
  Bridge& operator=(const Bridge&) = delete;

  void add(Command command);
  bool has(std::string_view name) const;

  // Must be called on the main thread. `done` is called exactly once, always
  // on the main thread (GLib's default main context): at once for Main
  // commands and refused calls, later for Pool commands, whenever the
  // handler answers for MainAsync commands (an answer it drops unanswered
  // becomes an error).
  void call(const std::string& name, std::string body, std::map<std::string, std::string> headers,
            std::function<void(Response)> done);

 private:
  std::map<std::string, Command, std::less<>> commands_;
  std::unique_ptr<WorkerPool> pool_;
};

}  // namespace qf::host
