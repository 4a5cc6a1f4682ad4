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

  // `headers`: the x-… headers, and content-type for `Request::bodyType`.
  // Must be called on the main thread. `done` is called exactly once, always
  // on the main thread (GLib's default main context): at once for Main
  // commands and refused calls, later for Pool commands, whenever the
  // handler answers for MainAsync commands (an answer it drops unanswered
  // becomes an error).
  void call(const std::string& name, std::string body, std::map<std::string, std::string> headers,
            std::function<void(Response)> done);
  // The same for a command that streams its body (`streams(name)`): the call
  // starts at once and its handler reads the body while it arrives.
  void call(const std::string& name, std::shared_ptr<BodyPipe> body, std::map<std::string, std::string> headers,
            std::function<void(Response)> done);

  // What a transport needs before the body: whether it streams, and how much
  // of it to take in at most (unknown commands: the JSON limit).
  bool streams(std::string_view name) const;
  std::uint64_t bodyLimit(std::string_view name) const;

 private:
  void start(const std::string& name, std::string body, std::shared_ptr<BodyPipe> stream,
             std::map<std::string, std::string> headers, std::function<void(Response)> done);

  std::map<std::string, Command, std::less<>> commands_;
  std::unique_ptr<WorkerPool> pool_;
};

}  // namespace qf::host
