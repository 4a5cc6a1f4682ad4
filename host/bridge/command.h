#pragma once
// A host command: a name, its declared arguments, and a plain handler from
// Request to Response. Handlers know nothing of the transport that carried
// the call (the web view's scheme or the loopback server).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/bridge/body_pipe.h"
#include "host/bridge/file_range.h"

namespace qf::host {

struct Request {
  std::string name;                            // "qz_pending"
  nlohmann::json args = nlohmann::json::object();  // named arguments (JSON commands)
  std::string body;                            // raw bytes (commands that carry a file)
  std::shared_ptr<BodyPipe> stream;            // the body of a command that streams it
  std::map<std::string, std::string> headers;  // "x-…" headers, names in lower case
  std::string bodyType;                        // the body's content type, when the transport said
};

struct Response {
  enum class Kind { Json, Bytes, File, Error };
  Kind kind = Kind::Json;
  nlohmann::json json;  // Kind::Json
  std::string bytes;    // Kind::Bytes: raw bytes; Kind::Error: the error string
  std::shared_ptr<FileRange> file;  // Kind::File: raw bytes still on the disk

  static Response value(nlohmann::json v) { return {Kind::Json, std::move(v), {}, {}}; }
  static Response raw(std::string b) { return {Kind::Bytes, nullptr, std::move(b), {}}; }
  static Response range(std::shared_ptr<FileRange> f) { return {Kind::File, nullptr, {}, std::move(f)}; }
  static Response error(std::string e) { return {Kind::Error, nullptr, std::move(e), {}}; }
};

// The largest body a transport takes in for a command, unless it says otherwise.
inline constexpr std::uint64_t kJsonBodyLimit = 4 << 20;

enum class ArgType { String, Number, Integer, Boolean, Array, Object, StringOrNull, Any };

struct Arg {
  std::string name;
  ArgType type;
  bool optional = false;
};

// Where a command runs: on the main loop inside the bridge's handler, or on
// the bounded pool of worker threads, answering back on the main loop.
// MainAsync starts on the main loop and answers whenever its work is done
// (a panel waiting for the user), through the callback it is handed.
enum class Runs { Main, Pool, MainAsync };

// Answers a MainAsync call; main thread only. Only the first answer counts.
using AsyncAnswer = std::function<void(Response)>;

struct Command {
  std::string name;
  Runs runs = Runs::Main;
  std::vector<Arg> args;     // checked by the bridge before the handler runs; for
                             // rawBody commands, the x-… headers ("x-path") that must be there
  bool rawBody = false;      // body = bytes and x-… headers instead of a JSON object
  std::function<Response(const Request&)> handler;
  // MainAsync commands only, instead of `handler`.
  std::function<void(const Request&, AsyncAnswer)> asyncHandler = {};
  // rawBody commands only: the body arrives in `Request::stream` while the
  // handler runs (on the pool), instead of whole in `Request::body`.
  bool streamsBody = false;
  std::uint64_t bodyLimit = kJsonBodyLimit;  // larger bodies are refused unread
};

}  // namespace qf::host
