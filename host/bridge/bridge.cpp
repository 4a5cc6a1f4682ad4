/*
 * Looks up a command by name, checks the call against its declaration and runs the handler in one
 * of three ways: at once, at once with a later answer, or on the worker pool. Both `call`
 * overloads meet in `start`, which normalises headers, refuses bad calls and builds the `Request`.
 * Exceptions from handlers turn into error answers, and pool results travel back to the main
 * context as GLib sources, so `done` does not run on a worker.
 */
#include "host/bridge/bridge.h"

#include <cmath>
#include <exception>
#include <memory>
#include <stdexcept>

#include <glib.h>

#include "host/bridge/worker_pool.h"

namespace qf::host {
namespace {

const char* typeText(ArgType type) {
  switch (type) {
    case ArgType::String: return "a string";
    case ArgType::Number: return "a number";
    case ArgType::Integer: return "an integer";
    case ArgType::Boolean: return "a boolean";
    case ArgType::Array: return "an array";
    case ArgType::Object: return "an object";
    case ArgType::StringOrNull: return "a string or null";
    case ArgType::Any: return "any value";
  }
  return "";
}

bool hasType(const nlohmann::json& v, ArgType type) {
  switch (type) {
    case ArgType::String: return v.is_string();
    case ArgType::Number: return v.is_number();
    case ArgType::Integer:
      if (v.is_number_integer()) return true;
      // The page's JSON has only one number type: 3.0 arrives as a float.
      if (v.is_number_float()) {
        double d = v.get<double>();
        // The bound is 2^53, from which on a double can no longer tell neighbouring integers
        // apart. So 10.0 passes, while 1.5, infinity and 9007199254740992.0 do not.
        return std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9007199254740992.0;
      }
      return false;
    case ArgType::Boolean: return v.is_boolean();
    case ArgType::Array: return v.is_array();
    case ArgType::Object: return v.is_object();
    case ArgType::StringOrNull: return v.is_string() || v.is_null();
    case ArgType::Any: return true;
  }
  return false;
}

// Refusal text for a JSON call, or empty when the arguments fit the declaration.
std::string checkArgs(const Command& cmd, const nlohmann::json& args) {
  // Walks the declaration, not the call, so undeclared extra arguments pass through to the handler
  // unchecked.
  for (const Arg& arg : cmd.args) {
    auto it = args.find(arg.name);
    // Null counts as left out only for an optional argument. A required one goes on to the type
    // check, where StringOrNull accepts null and String refuses it as the wrong type.
    if (it == args.end() || (arg.optional && it->is_null())) {
      if (arg.optional) continue;
      return cmd.name + ": missing argument " + arg.name;
    }
    if (!hasType(*it, arg.type)) {
      return cmd.name + ": argument " + arg.name + " must be " + typeText(arg.type);
    }
  }
  return {};
}

// Shared by Main and Pool commands. Whatever a handler throws ends here, so it unwinds neither
// into the caller nor through a worker thread.
Response runHandler(const Command& cmd, const Request& request) {
  try {
    return cmd.handler(request);
  } catch (const std::exception& e) {
    return Response::error(e.what());
  } catch (...) {
    return Response::error(cmd.name + ": failed");
  }
}

// Allocated on the worker and owned by the GLib source, which frees it through `freeAnswer` when
// it is destroyed.
struct PoolAnswer {
  std::function<void(Response)> done;
  Response response;
};

gboolean deliver(gpointer data) {
  auto* answer = static_cast<PoolAnswer*>(data);
  answer->done(std::move(answer->response));
  return G_SOURCE_REMOVE;
}

void freeAnswer(gpointer data) { delete static_cast<PoolAnswer*>(data); }

// Holds a MainAsync call's `done` so that it runs exactly once: the first
// answer wins, and a call whose every copy of the answer callback is gone
// unanswered still gets an answer instead of hanging the page.
class OnceAnswer {
 public:
  OnceAnswer(std::string name, std::function<void(Response)> done) : name_(std::move(name)), done_(std::move(done)) {}
  ~OnceAnswer() {
    if (done_) done_(Response::error(name_ + ": no answer"));
  }
  OnceAnswer(const OnceAnswer&) = delete;
  OnceAnswer& operator=(const OnceAnswer&) = delete;

  void answer(Response response) {
    if (!done_) return;
    // The callback is moved out and cleared before it runs, so an answer given from within `done`,
    // or the destructor afterwards, finds nothing left to call.
    auto done = std::move(done_);
    done_ = nullptr;
    done(std::move(response));
  }

 private:
  std::string name_;
  std::function<void(Response)> done_;
};

}  // namespace

Bridge::Bridge(unsigned poolThreads) : pool_(std::make_unique<WorkerPool>(poolThreads)) {}

Bridge::~Bridge() = default;

void Bridge::add(Command command) {
  // Copied first, because `command` itself is moved into the table. A command already registered
  // under the name is replaced.
  std::string name = command.name;
  commands_.insert_or_assign(std::move(name), std::move(command));
}

bool Bridge::has(std::string_view name) const { return commands_.find(name) != commands_.end(); }

bool Bridge::streams(std::string_view name) const {
  auto found = commands_.find(name);
  // Both flags are needed: a command marked as streaming but not raw still gets its body as JSON.
  return found != commands_.end() && found->second.rawBody && found->second.streamsBody;
}

std::uint64_t Bridge::bodyLimit(std::string_view name) const {
  auto found = commands_.find(name);
  return found == commands_.end() ? kJsonBodyLimit : found->second.bodyLimit;
}

void Bridge::call(const std::string& name, std::string body, std::map<std::string, std::string> headers,
                  std::function<void(Response)> done) {
  if (streams(name)) {
    // A body already in memory is wrapped in an ended pipe, so a streaming handler reads the same
    // way with or without a transport.
    call(name, BodyPipe::whole(std::move(body)), std::move(headers), std::move(done));
    return;
  }
  start(name, std::move(body), nullptr, std::move(headers), std::move(done));
}

void Bridge::call(const std::string& name, std::shared_ptr<BodyPipe> body,
                  std::map<std::string, std::string> headers, std::function<void(Response)> done) {
  start(name, {}, std::move(body), std::move(headers), std::move(done));
}

void Bridge::start(const std::string& name, std::string body, std::shared_ptr<BodyPipe> stream,
                   std::map<std::string, std::string> headers, std::function<void(Response)> done) {
  auto found = commands_.find(name);
  if (found == commands_.end()) {
    done(Response::error("Unknown command: " + name));
    return;
  }
  const Command& cmd = found->second;

  Request request;
  request.name = name;
  for (auto& [key, value] : headers) {
    std::string lower = key;
    // Declared header names are looked up in lower case, so X-Path and x-path must land on the
    // same key.
    for (char& c : lower) c = static_cast<char>(g_ascii_tolower(c));
    request.headers[lower] = std::move(value);
  }
  // The type is moved to its own field and does not show up among the headers.
  if (auto type = request.headers.find("content-type"); type != request.headers.end()) {
    request.bodyType = std::move(type->second);
    request.headers.erase(type);
  }

  if (cmd.rawBody) {
    // Only the presence of required headers is checked; the declared type is not consulted, since
    // header values are text.
    for (const Arg& arg : cmd.args) {
      if (!arg.optional && request.headers.find(arg.name) == request.headers.end()) {
        // No handler will read this body. Abandoning it drops what has come and releases a
        // transport that is paused on a full pipe.
        if (stream) stream->abandon();
        done(Response::error(cmd.name + ": missing header " + arg.name));
        return;
      }
    }
    request.body = std::move(body);
    request.stream = std::move(stream);
  } else {
    nlohmann::json args = nlohmann::json::object();
    // Parsing without exceptions yields a discarded value for malformed text. That is not an
    // object, so the next check refuses it; an empty body counts as {}.
    if (!body.empty()) args = nlohmann::json::parse(body, nullptr, false);
    if (!args.is_object()) {
      done(Response::error(cmd.name + ": arguments must be a JSON object"));
      return;
    }
    if (std::string refusal = checkArgs(cmd, args); !refusal.empty()) {
      done(Response::error(refusal));
      return;
    }
    request.args = std::move(args);
  }

  if (cmd.runs == Runs::Main) {
    done(runHandler(cmd, request));
    return;
  }

  if (cmd.runs == Runs::MainAsync) {
    // Shared by the callback and its copies; when the last one goes unanswered, the destructor
    // answers. A handler that answers and then throws is covered too, as the second answer is
    // dropped.
    auto once = std::make_shared<OnceAnswer>(cmd.name, std::move(done));
    try {
      // A MainAsync command registered without its handler takes the same path as one that throws.
      if (!cmd.asyncHandler) throw std::runtime_error(cmd.name + ": failed");
      cmd.asyncHandler(request, [once](Response response) { once->answer(std::move(response)); });
    } catch (const std::exception& e) {
      once->answer(Response::error(e.what()));
    } catch (...) {
      once->answer(Response::error(cmd.name + ": failed"));
    }
    return;
  }

  // The handler is copied into the job: the table may be changed while a
  // job waits, and the job must not see it half-changed.
  pool_->post([handler = cmd, request = std::move(request), done = std::move(done)]() mutable {
    // The handler runs here on the worker; `done` is only stored, to be called by `deliver` on the
    // main context.
    auto* answer = new PoolAnswer{std::move(done), runHandler(handler, request)};
    // Always a source on the main context: g_main_context_invoke would run
    // `done` right here on the worker whenever the main thread happens to be
    // between two iterations.
    GSource* source = g_idle_source_new();
    // Idle sources start at a lower priority and could wait behind other work on a busy loop.
    g_source_set_priority(source, G_PRIORITY_DEFAULT);
    g_source_set_callback(source, deliver, answer, freeAnswer);
    g_source_attach(source, g_main_context_default());
    // Attaching gave the context its own reference, so dropping this one leaves the source alive
    // until it has run.
    g_source_unref(source);
  });
}

}  // namespace qf::host
