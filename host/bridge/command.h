#pragma once
// A host command: a name, its declared arguments, and a plain handler from
// Request to Response. Handlers know nothing of the transport that carried
// the call (the web view's scheme or the loopback server).
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace qf::host {

struct Request {
  std::string name;                            // "qz_pending"
  nlohmann::json args = nlohmann::json::object();  // named arguments (JSON commands)
  std::string body;                            // raw bytes (commands that carry a file)
  std::map<std::string, std::string> headers;  // "x-…" headers, names in lower case
};

struct Response {
  enum class Kind { Json, Bytes, Error };
  Kind kind = Kind::Json;
  nlohmann::json json;  // Kind::Json
  std::string bytes;    // Kind::Bytes: raw bytes; Kind::Error: the error string

  static Response value(nlohmann::json v) { return {Kind::Json, std::move(v), {}}; }
  static Response raw(std::string b) { return {Kind::Bytes, nullptr, std::move(b)}; }
  static Response error(std::string e) { return {Kind::Error, nullptr, std::move(e)}; }
};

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
};

}  // namespace qf::host
