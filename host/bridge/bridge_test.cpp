/*
 * Tests the bridge's checks and its three ways of running a command, then the translation of
 * responses to the wire. Small command tables with counting or capturing handlers show whether a
 * handler was reached, on which thread, and how often `done` ran. Pool answers need the main loop,
 * which the test turns by hand; the other calls are expected to answer without it.
 */
#include "host/bridge/bridge.h"

#include <gtest/gtest.h>
#include <glib.h>

#include <atomic>
#include <thread>

#include "host/bridge/wire.h"

namespace qf::host {
namespace {

// A command table like the real one: JSON commands of every argument type and
// a raw command with a declared header. Handlers count their runs.
std::unique_ptr<Bridge> testBridge(int& runs) {
  auto bridge = std::make_unique<Bridge>(2);
  // Holds the caller's counter by reference, so `runs` must outlive the bridge. It sends the
  // arguments back, which lets a test see exactly what a handler received.
  auto echo = [&runs](const Request& r) {
    ++runs;
    return Response::value(r.args);
  };
  // The third value in an argument's braces marks it optional; `path` is required, `start` and
  // `end` are not.
  bridge->add({"qz_read", Runs::Main,
               {{"path", ArgType::String}, {"start", ArgType::Integer, true}, {"end", ArgType::Integer, true}},
               false, echo});
  bridge->add({"qz_kinds", Runs::Main,
               {{"n", ArgType::Number},
                {"b", ArgType::Boolean},
                {"a", ArgType::Array},
                {"o", ArgType::Object},
                {"s", ArgType::StringOrNull}},
               false, echo});
  bridge->add({"qz_write", Runs::Main, {{"x-path", ArgType::String}, {"x-expected-stamp", ArgType::String, true}},
               true, [&runs](const Request& r) {
                 // Joins header and body in one answer, so a single comparison shows that both
                 // arrived intact.
                 ++runs;
                 return Response::raw(r.headers.at("x-path") + ":" + r.body);
               }});
  bridge->add({"qz_throw", Runs::Main, {}, false, [&runs](const Request&) -> Response {
                 ++runs;
                 throw std::runtime_error("NotFoundError: /nowhere");
               }});
  return bridge;
}

Response callNow(Bridge& bridge, const std::string& name, const std::string& body,
                 std::map<std::string, std::string> headers = {}) {
  // Starts as an error, so a command that never answers cannot pass for a success. The callback
  // captures locals, so this helper suits only commands that answer before `call` returns.
  Response got = Response::error("not answered");
  int calls = 0;
  bridge.call(name, body, std::move(headers), [&](Response r) {
    got = std::move(r);
    ++calls;
  });
  EXPECT_EQ(calls, 1) << name;
  return got;
}

TEST(Bridge, ChecksCallsAgainstTheDeclaration) {
  struct Case {
    const char* name;
    const char* body;
    const char* error;  // nullptr: the handler runs
  };
  // The pairs mark the borders of the rules: 10.0 is an integer but 1.5 is not; null is fine for
  // the optional `start` but a type error for `path`; an empty body behaves like {}. Broken JSON
  // and valid JSON of another kind get the same refusal.
  const Case cases[] = {
      {"qz_read", R"({"path":"/a"})", nullptr},
      {"qz_read", R"({"path":"/a","start":0,"end":10.0})", nullptr},
      {"qz_read", R"({"path":"/a","start":null})", nullptr},
      {"qz_read", R"({"path":"/a","extra":[1]})", nullptr},
      {"qz_read", "", "qz_read: missing argument path"},
      {"qz_read", "{}", "qz_read: missing argument path"},
      {"qz_read", R"({"path":null})", "qz_read: argument path must be a string"},
      {"qz_read", R"({"path":7})", "qz_read: argument path must be a string"},
      {"qz_read", R"({"path":"/a","start":1.5})", "qz_read: argument start must be an integer"},
      {"qz_read", R"({"path":"/a","end":"9"})", "qz_read: argument end must be an integer"},
      {"qz_read", "[1,2]", "qz_read: arguments must be a JSON object"},
      {"qz_read", "\"path\"", "qz_read: arguments must be a JSON object"},
      {"qz_read", "{\"path\":", "qz_read: arguments must be a JSON object"},
      {"qz_kinds", R"({"n":1.5,"b":false,"a":[],"o":{},"s":null})", nullptr},
      {"qz_kinds", R"({"n":1,"b":true,"a":[1],"o":{"k":1},"s":"x"})", nullptr},
      {"qz_kinds", R"({"n":"1","b":true,"a":[],"o":{},"s":"x"})", "qz_kinds: argument n must be a number"},
      {"qz_kinds", R"({"n":1,"b":0,"a":[],"o":{},"s":"x"})", "qz_kinds: argument b must be a boolean"},
      {"qz_kinds", R"({"n":1,"b":true,"a":{},"o":{},"s":"x"})", "qz_kinds: argument a must be an array"},
      {"qz_kinds", R"({"n":1,"b":true,"a":[],"o":[],"s":"x"})", "qz_kinds: argument o must be an object"},
      {"qz_kinds", R"({"n":1,"b":true,"a":[],"o":{},"s":3})", "qz_kinds: argument s must be a string or null"},
      {"qz_kinds", R"({"n":1,"b":true,"a":[],"o":{}})", "qz_kinds: missing argument s"},
      {"qz_nothing", "{}", "Unknown command: qz_nothing"},
      {"qz_throw", "{}", "NotFoundError: /nowhere"},
  };
  for (const Case& c : cases) {
    int runs = 0;
    // A new bridge and counter for each case, so that `runs` speaks for this call alone.
    auto bridge = testBridge(runs);
    Response r = callNow(*bridge, c.name, c.body);
    if (c.error) {
      EXPECT_EQ(r.kind, Response::Kind::Error) << c.name << " " << c.body;
      EXPECT_EQ(r.bytes, c.error) << c.name << " " << c.body;
      // A refused call never reaches its handler; a throwing one did run.
      EXPECT_EQ(runs, std::string(c.name) == "qz_throw" ? 1 : 0) << c.body;
    } else {
      ASSERT_EQ(r.kind, Response::Kind::Json) << c.name << " " << c.body << " " << r.bytes;
      // Arguments reach the handler as sent: the undeclared `extra` and the explicit null are
      // still there, not stripped by the check.
      EXPECT_EQ(r.json, nlohmann::json::parse(c.body)) << c.body;
      EXPECT_EQ(runs, 1);
    }
  }
}

TEST(Bridge, RawCommandsTakeBytesAndHeaders) {
  int runs = 0;
  auto bridge = testBridge(runs);
  // The length is given because of the zero byte: 9 characters, the zero and 0xff make 11. Without
  // it the string would stop at 9. The opening brace would fail as JSON, which shows that raw
  // bodies are not parsed.
  std::string bytes("{not json\0\xff", 11);
  // Sent as X-Path, while the handler looks up x-path: the bridge lowers the name in between.
  Response r = callNow(*bridge, "qz_write", bytes, {{"X-Path", "/z/a.jpg"}});
  ASSERT_EQ(r.kind, Response::Kind::Bytes) << r.bytes;
  EXPECT_EQ(r.bytes, "/z/a.jpg:" + bytes);

  // Only the optional header is sent, so the required one is named in the refusal and the counter
  // stays at 1 from the first call.
  r = callNow(*bridge, "qz_write", bytes, {{"x-expected-stamp", "1"}});
  EXPECT_EQ(r.kind, Response::Kind::Error);
  EXPECT_EQ(r.bytes, "qz_write: missing header x-path");
  EXPECT_EQ(runs, 1);
}

TEST(Bridge, PoolCommandsAnswerLaterOnTheMainLoop) {
  Bridge bridge(2);
  // Atomic because two pool threads may write it at the same time while the main thread reads it
  // later.
  std::atomic<std::thread::id> worker{};
  bridge.add({"qz_slow", Runs::Pool, {{"n", ArgType::Integer}}, false, [&](const Request& r) {
                worker = std::this_thread::get_id();
                g_usleep(20 * 1000);
                return Response::value(r.args["n"].get<int>() * 2);
              }});
  bridge.add({"qz_slow_fail", Runs::Pool, {}, false, [](const Request&) -> Response {
                throw std::runtime_error("no photos");
              }});

  const auto mainThread = std::this_thread::get_id();
  std::vector<nlohmann::json> answers;
  std::string failure;
  // Three doubling calls and one that fails; `done` counts them down. It needs no lock, since it
  // must run on the main thread only.
  int pending = 4;
  auto done = [&](Response r) {
    EXPECT_EQ(std::this_thread::get_id(), mainThread);
    if (r.kind == Response::Kind::Error)
      failure = r.bytes;
    else
      answers.push_back(r.json);
    --pending;
  };
  for (int n = 1; n <= 3; ++n) bridge.call("qz_slow", "{\"n\":" + std::to_string(n) + "}", {}, done);
  bridge.call("qz_slow_fail", "", {}, done);
  // The workers finish while the main thread is busy elsewhere: still nothing
  // may be answered until the main loop turns, and then on this thread.
  g_usleep(150 * 1000);
  // Three jobs of 20 ms on two threads take about 40 ms, so the answers should be ready well
  // within the sleep, yet none may be delivered.
  EXPECT_EQ(pending, 4);
  // Bounds the wait, so a lost answer fails the test after five seconds instead of hanging it.
  gint64 deadline = g_get_monotonic_time() + 5 * G_USEC_PER_SEC;
  while (pending > 0 && g_get_monotonic_time() < deadline) g_main_context_iteration(nullptr, FALSE);

  EXPECT_EQ(pending, 0);
  // Two workers may finish in either order, so the answers are sorted before comparing.
  std::sort(answers.begin(), answers.end());
  EXPECT_EQ(answers, (std::vector<nlohmann::json>{2, 4, 6}));
  EXPECT_EQ(failure, "no photos");
  EXPECT_NE(worker.load(), mainThread);
}

TEST(Bridge, MainAsyncCommandsAnswerOnceWhenTheirWorkIsDone) {
  Bridge bridge(1);
  // Keeps the answer callbacks past the handler's return, standing in for work that finishes
  // later.
  std::vector<AsyncAnswer> held;
  bridge.add({"qz_later", Runs::MainAsync, {{"n", ArgType::Integer}}, false, nullptr,
              [&](const Request& r, AsyncAnswer answer) {
                if (r.args["n"] == 0) throw std::runtime_error("refused at once");
                held.push_back(std::move(answer));
              }});
  std::vector<Response> got;
  auto done = [&](Response r) { got.push_back(std::move(r)); };

  bridge.call("qz_later", R"({"n":"x"})", {}, done);  // the declaration still guards the handler
  // A handler that throws before keeping its callback is answered at once with the exception's
  // text.
  bridge.call("qz_later", R"({"n":0})", {}, done);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].bytes, "qz_later: argument n must be an integer");
  EXPECT_EQ(got[1].bytes, "refused at once");

  bridge.call("qz_later", R"({"n":1})", {}, done);
  bridge.call("qz_later", R"({"n":2})", {}, done);
  ASSERT_EQ(held.size(), 2u);
  EXPECT_EQ(got.size(), 2u);  // nothing answered until the work is done

  // The copy shares its state with the original, so using either one uses up the answer for both.
  AsyncAnswer copy = held[0];
  held[0](Response::value("first"));
  copy(Response::value("second"));  // a second answer to the same call is dropped
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[2].json, "first");

  // Dropping the last callback unanswered must not leave the page waiting.
  held.clear();
  copy = nullptr;
  // Two calls were held but only one answer is added: the first was answered already, so releasing
  // it is silent, while the second ends in the error below.
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[3].kind, Response::Kind::Error);
  EXPECT_EQ(got[3].bytes, "qz_later: no answer");
}

TEST(Wire, StatusTypeAndBody) {
  WireAnswer j = wire(Response::value({{"a", 1}}));
  EXPECT_EQ(j.status, 200);
  EXPECT_EQ(j.contentType, "application/json");
  EXPECT_EQ(j.body, R"({"a":1})");
  EXPECT_EQ(wire(Response::value(nullptr)).body, "null");
  WireAnswer b = wire(Response::raw(std::string("\0\1", 2)));
  EXPECT_EQ(b.status, 200);
  EXPECT_EQ(b.contentType, "application/octet-stream");
  // The body is a zero byte and a one; a size of 2 shows it was not cut at the zero.
  EXPECT_EQ(b.body.size(), 2u);
  // A failed command has its own status, 422, and its message travels as plain text rather than
  // JSON.
  WireAnswer e = wire(Response::error("NotAllowedError: /etc"));
  EXPECT_EQ(e.status, 422);
  EXPECT_EQ(e.contentType, "text/plain; charset=utf-8");
  EXPECT_EQ(e.body, "NotAllowedError: /etc");
  // A name that is not UTF-8 still makes a valid answer.
  EXPECT_EQ(wire(Response::value(std::string("a\xff"))).status, 200);
}

}  // namespace
}  // namespace qf::host
