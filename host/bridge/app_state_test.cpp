/*
 * Exercises the queue of opened paths, the quit command and `pathFromUri`. The queue and quit
 * tests register the command table on a `Bridge` over a plain `AppState`, then watch what comes
 * out: events in the recording sink, hook counters and the answer of qz_pending. The hooks and the
 * sink are locals of each test, captured by reference.
 */
#include "host/bridge/app_state.h"

#include <gtest/gtest.h>
#include <glib.h>

#include "host/app/command_line.h"
#include "host/bridge/bridge.h"
#include "host/commands/command_table.h"

namespace qf::host {
namespace {

struct RecordingSink : EventSink {
  std::vector<std::pair<std::string, nlohmann::json>> events;
  void emit(const std::string& name, const nlohmann::json& detail) override { events.emplace_back(name, detail); }
};

// Works only because qz_pending answers before `call` returns; a later answer would leave `got`
// null and write to a dead local. Reading also empties the queue, so two calls in a row differ.
nlohmann::json pendingNow(Bridge& bridge) {
  nlohmann::json got;
  bridge.call("qz_pending", "", {}, [&](Response r) {
    EXPECT_EQ(r.kind, Response::Kind::Json);
    got = r.json;
  });
  return got;
}

TEST(Pending, LaunchPathsAreQueuedOnceInOrder) {
  Bridge bridge;
  AppState state;
  RecordingSink sink;
  state.events = &sink;
  int focused = 0;
  state.focusWindow = [&] { ++focused; };
  addCommands(bridge, state);

  // Of these five arguments only two are paths: the program name and both arguments that begin
  // with a dash must drop out.
  const char* argv[] = {"/usr/bin/quirefold", "/home/u/one.zine", "-psn_0_12345", "--gapplication-service",
                        "rel/two.zine"};
  openPaths(state, launchPaths(5, const_cast<char**>(argv)));

  ASSERT_EQ(sink.events.size(), 1u);
  EXPECT_EQ(sink.events[0].first, "qz-open");
  EXPECT_TRUE(sink.events[0].second.is_null());
  EXPECT_EQ(focused, 1);
  EXPECT_EQ(pendingNow(bridge), nlohmann::json({"/home/u/one.zine", "rel/two.zine"}));
  EXPECT_EQ(pendingNow(bridge), nlohmann::json::array());

  // Nothing to open: no event, no focus.
  openPaths(state, launchPaths(1, const_cast<char**>(argv)));
  // A count of 1 covers just the program name, so the list is empty and both counters stay where
  // the first open left them.
  EXPECT_EQ(sink.events.size(), 1u);
  EXPECT_EQ(focused, 1);
}

TEST(Pending, PathsWaitWithoutPageOrWindow) {
  Bridge bridge;
  AppState state;
  addCommands(bridge, state);
  // Neither `events` nor `focusWindow` is set here, so `openPaths` must skip both and still queue.
  openPaths(state, {"/a.zine"});
  openPaths(state, {"/b.zine", "/c.zine"});
  EXPECT_EQ(pendingNow(bridge), nlohmann::json({"/a.zine", "/b.zine", "/c.zine"}));
}

TEST(Pending, QuitAnswersFirstThenQuitsOnTheNextTurn) {
  Bridge bridge;
  AppState state;
  int quits = 0;
  state.quit = [&] { ++quits; };
  addCommands(bridge, state);
  bool answered = false;
  bridge.call("qz_quit", "{}", {}, [&](Response r) {
    EXPECT_EQ(r.kind, Response::Kind::Json);
    EXPECT_TRUE(r.json.is_null());
    // Checked inside the answer: the page has its reply before the program starts to go down.
    EXPECT_EQ(quits, 0);
    answered = true;
  });
  EXPECT_TRUE(answered);
  EXPECT_EQ(quits, 0);
  // Does not block: it turns the loop until no source is ready, which is where the deferred quit
  // runs.
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
  EXPECT_EQ(quits, 1);
}

TEST(PathFromUri, LocalFileUrisOnly) {
  struct Case {
    const char* uri;
    std::optional<std::string> path;
  };
  // Decoding happens once and leaves bad escapes alone: in 100%25%zz the %25 becomes a percent
  // sign and %zz stays. The cut-off sequence E2 9C gives a single U+FFFD, not one per byte.
  const Case cases[] = {
      {"file:///home/u/My%20Zine.zine", "/home/u/My Zine.zine"},
      {"file://localhost/home/u/a.zine", "/home/u/a.zine"},
      {"FILE://LocalHost/x", "/x"},
      {"file:/home/u/a.zine", "/home/u/a.zine"},
      {"file:///caf%C3%A9/%E2%9C%82.zine", "/caf\xC3\xA9/\xE2\x9C\x82.zine"},
      {"file:///bad%FFname", "/bad\xEF\xBF\xBDname"},
      {"file:///cut%E2%9C", "/cut\xEF\xBF\xBD"},
      {"file:///a%2Fb", "/a/b"},
      {"file:///100%25%zz", "/100%%zz"},
      {"file:///a.zine?x=1#frag", "/a.zine"},
      {"/plain/path with space.zine", "/plain/path with space.zine"},
      {"relative/a.zine", "relative/a.zine"},
      {"file://server/share/a.zine", std::nullopt},
      {"https://example.org/a.zine", std::nullopt},
      {"smb://host/a.zine", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(pathFromUri(c.uri), c.path) << c.uri;
}

}  // namespace
}  // namespace qf::host
