/*
 * Drives the media commands through a real Bridge by name and JSON body, and checks both the
 * answers and the moment their side effects happen. The call helper turns the main context only
 * until an answer is there, while drain runs what was queued behind it; the order tests depend on
 * keeping the two apart. Lambdas stand in for the hooks in the state, so no window opens. The
 * filter for repeated Space presses is tested separately at the end.
 */
#include "host/commands/media_commands.h"

#include <gtest/gtest.h>
#include <glib.h>

#include <filesystem>
#include <fstream>

#include "host/commands/os_lang.h"
#include "host/commands/pick_media.h"
#include "host/commands/space_pan.h"
#include "host/commands/test_answers.h"

namespace qf::host {
namespace {

namespace fs = std::filesystem;

// The language file lives under the user's configuration folder; this test
// program gets its own before anything asks GLib where that is.
const std::string configHome = [] {
  // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
  // literal.
  char pattern[] = "/tmp/qf-config-XXXXXX";
  std::string dir = mkdtemp(pattern);
  // GLib remembers the configuration folder after first working it out. This initializer runs
  // before the tests do, so the temporary folder is the one it remembers.
  g_setenv("XDG_CONFIG_HOME", dir.c_str(), TRUE);
  return dir;
}();

// Waits on the main context for commands that answer later (pool ones).
Response call(Bridge& bridge, const std::string& name, const std::string& body) {
  // Stays empty until the callback has run, which is what the loop below waits for.
  std::optional<Response> got;
  bridge.call(name, body, {}, [&](Response r) { got = std::move(r); });
  const gint64 deadline = g_get_monotonic_time() + 10 * G_USEC_PER_SEC;
  while (!got && g_get_monotonic_time() < deadline) g_main_context_iteration(nullptr, TRUE);
  // Without an answer the test gets an error with a text of its own, so the failure shows up in
  // its expectations.
  return got ? *got : Response::error("no answer");
}

// Runs whatever is ready without blocking, including jobs that earlier ones add, until nothing is
// left.
void drain() {
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
}

class MediaCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    addMediaCommands(bridge, state);
#if QF_TESTING
    // The queued answers do not belong to the fixture, so one left over from an earlier test would
    // answer this one's pick.
    clearTestAnswers();
#endif
  }
  Bridge bridge{2};
  AppState state;
};

// The refusals follow from the argument types declared at registration. The handlers rely on this:
// they read their arguments without checking them.
TEST_F(MediaCommands, RefusesMistypedArguments) {
  struct Case {
    const char* name;
    const char* body;
    const char* error;
  } cases[] = {
      {"qz_os_lang", "{}", "qz_os_lang: missing argument lang"},
      {"qz_os_lang", R"({"lang":3})", "qz_os_lang: argument lang must be a string or null"},
      {"qz_space_pan", "{}", "qz_space_pan: missing argument on"},
      {"qz_space_pan", R"({"on":"yes"})", "qz_space_pan: argument on must be a boolean"},
  };
  for (const Case& c : cases) {
    Response r = call(bridge, c.name, c.body);
    // Stops at a wrong kind, since the bytes hold an error text to compare only in an error
    // answer.
    ASSERT_EQ(r.kind, Response::Kind::Error) << c.name << c.body;
    EXPECT_EQ(r.bytes, c.error);
  }
}

TEST_F(MediaCommands, BuildKeepsItsLaunchAndNamesTheSystem) {
  Response first = call(bridge, "qz_build", "");
  // An empty body and an empty object both count as no arguments.
  Response second = call(bridge, "qz_build", "{}");
  ASSERT_EQ(first.kind, Response::Kind::Json);
  // Equal values show that the launch time is fixed for the run and not taken anew by each call.
  EXPECT_EQ(first.json["launch"], second.json["launch"]);
  EXPECT_TRUE(first.json["launch"].is_number_unsigned());
  EXPECT_EQ(first.json["os"], "linux");
  for (const char* key : {"version", "build", "commit", "date", "osv", "model"})
    EXPECT_TRUE(first.json[key].is_string()) << key;
  for (const char* key : {"dirty", "debug"}) EXPECT_TRUE(first.json[key].is_boolean()) << key;
}

TEST_F(MediaCommands, OsLangGoesThroughTheFileForTheNextStart) {
  // An assertion and not an expectation: if the path were outside the temporary folder, the calls
  // below would change the user's own language file.
  ASSERT_EQ(osLangFile(), fs::path(configHome) / "quirefold" / "os-lang");
  EXPECT_EQ(call(bridge, "qz_os_lang", R"({"lang":"fr"})").json, nullptr);
  EXPECT_EQ(loadOsLang(osLangFile()), "fr");
  // A value that is no language changes nothing and still answers null.
  Response odd = call(bridge, "qz_os_lang", R"({"lang":"fr\nx"})");
  EXPECT_EQ(odd.kind, Response::Kind::Json);
  // The refused value has left the earlier "fr" in place.
  EXPECT_EQ(loadOsLang(osLangFile()), "fr");
  EXPECT_EQ(call(bridge, "qz_os_lang", R"({"lang":null})").json, nullptr);
  // Null takes the file away altogether; it does not leave an empty one.
  EXPECT_FALSE(fs::exists(osLangFile()));
}

// The order is the point: the flag changes within the call, the pointer only once the main loop
// runs again.
TEST_F(MediaCommands, SpacePanSetsTheFlagAndShowsThePointerAfterAnswering) {
  int shown = 0;
  state.showPointer = [&] { ++shown; };
  EXPECT_EQ(call(bridge, "qz_space_pan", R"({"on":true})").json, nullptr);
  EXPECT_TRUE(state.spacePan);
  // Still zero, because the answer is there while the pointer job is waiting in the idle queue.
  EXPECT_EQ(shown, 0);
  drain();
  EXPECT_EQ(shown, 1);
  call(bridge, "qz_space_pan", R"({"on":false})");
  drain();
  EXPECT_FALSE(state.spacePan);
  // Switching off queued nothing, so the count stays where the first call left it.
  EXPECT_EQ(shown, 1);
}

TEST_F(MediaCommands, RelaunchAnswersBeforeRestarting) {
  int relaunched = 0;
  state.relaunch = [&] { ++relaunched; };
  EXPECT_EQ(call(bridge, "qz_relaunch", "").json, nullptr);
  // If the restart ran inside the command, this would already be 1 and the page might never get
  // its answer.
  EXPECT_EQ(relaunched, 0);
  drain();
  EXPECT_EQ(relaunched, 1);
}

TEST_F(MediaCommands, PickAsksThePickerOnTheMainThread) {
  char pattern[] = "/tmp/qf-pick-XXXXXX";
  const fs::path dir = mkdtemp(pattern);
  std::ofstream(dir / "x.png") << "png";
  std::ofstream(dir / "x.mov") << "mov";
  // The test's own thread turns the main context, so it is the thread on which the picker has to
  // be called.
  const GThread* mainThread = g_thread_self();

  // Three picks with three outcomes: an accepted file gives one record, an unaccepted one an empty
  // array, and no paths give null.
  std::vector<std::vector<std::string>> answers = {{(dir / "x.png").string()}, {(dir / "x.mov").string()}, {}};
  size_t asked = 0;
  bool onMain = true;
  state.pickMedia = [&](std::function<void(std::vector<std::string>)> done) {
    onMain = onMain && g_thread_self() == mainThread;
    // Each pick takes the next entry, so this hook serves exactly three calls; it is replaced
    // before the fourth.
    done(answers[asked++]);
  };
  Response png = call(bridge, "qz_pick_media", "");
  ASSERT_EQ(png.kind, Response::Kind::Json);
  ASSERT_EQ(png.json.size(), 1u);
  EXPECT_EQ(png.json[0]["rel"], "x.png");
  EXPECT_EQ(png.json[0]["size"], 3);
  // Something was picked but nothing in it is usable, which must stay distinct from the null of a
  // cancel.
  EXPECT_EQ(call(bridge, "qz_pick_media", "").json, nlohmann::json::array());
  EXPECT_EQ(call(bridge, "qz_pick_media", "").json, nullptr);  // Cancel
  EXPECT_TRUE(onMain);

  // A picker that loses its callback without answering counts as Cancel.
  state.pickMedia = [](std::function<void(std::vector<std::string>)>) {};
  EXPECT_EQ(call(bridge, "qz_pick_media", "").json, nullptr);
  // No window to show one over (serve mode): an error, so the page uses its own chooser.
  state.pickMedia = nullptr;
  EXPECT_EQ(call(bridge, "qz_pick_media", "").kind, Response::Kind::Error);
  fs::remove_all(dir);
}

#if QF_TESTING
// Queued answers are used up in order, one per pick: first the folder, then the null that stands
// for a cancel.
TEST_F(MediaCommands, QueuedPicksAnswerInsteadOfThePicker) {
  char pattern[] = "/tmp/qf-pick-XXXXXX";
  const fs::path dir = mkdtemp(pattern);
  fs::create_directories(dir / "Trip" / "b");
  std::ofstream(dir / "Trip" / "a.JPG") << "j";
  std::ofstream(dir / "Trip" / "b" / "c.heic") << "h";
  int shown = 0;
  state.pickMedia = [&](std::function<void(std::vector<std::string>)> done) {
    ++shown;
    done({});
  };
  queueTestAnswer("media", nlohmann::json::array({(dir / "Trip").string()}));
  queueTestAnswer("media", nullptr);
  Response trip = call(bridge, "qz_pick_media", "");
  // The queued folder goes through the same walk as a real pick, so it is expanded and both nested
  // files are listed.
  ASSERT_EQ(trip.json.size(), 2u);
  EXPECT_EQ(trip.json[0]["rel"], "Trip/a.JPG");
  EXPECT_EQ(trip.json[1]["rel"], "Trip/b/c.heic");
  EXPECT_EQ(call(bridge, "qz_pick_media", "").json, nullptr);
  // Neither queued pick reached the hook.
  EXPECT_EQ(shown, 0);
  // With the queue empty the picker is asked again.
  call(bridge, "qz_pick_media", "");
  EXPECT_EQ(shown, 1);
  fs::remove_all(dir);
}
#endif

// press is told whether the page is panning and returns whether the key is to be dropped.
TEST(SpaceKeyFilter, DropsOnlyRepeatsOfSpaceWhilePanning) {
  constexpr unsigned letterA = 0x061;
  struct Step {
    char what;  // p: press, r: release, f: focus lost
    unsigned key;
    bool pan;
    bool dropped;
  } steps[] = {
      {'p', spaceKeyval, true, false},   // the first press always reaches the page
      {'p', spaceKeyval, true, true},    // held: repeats are dropped
      {'p', spaceKeyval, true, true},
      {'p', letterA, true, false},       // other keys pass
      {'p', spaceKeyval, false, false},  // the page stopped panning
      {'r', spaceKeyval, true, false},
      {'p', spaceKeyval, true, false},   // pressed anew
      {'f', 0, true, false},
      {'p', spaceKeyval, true, false},   // the release went to another window
  };
  // One filter serves all the steps, so their order matters: step 1 is dropped only because step 0
  // left Space held, and step 6 passes because step 5 released it.
  SpaceKeyFilter filter;
  int i = 0;
  for (const Step& s : steps) {
    if (s.what == 'p') {
      EXPECT_EQ(filter.press(s.key, s.pan), s.dropped) << "step " << i;
    } else if (s.what == 'r') {
      filter.release(s.key);
    } else {
      // With the focus gone the release may never arrive, so the held state has to be forgotten
      // here, or step 8 would be dropped.
      filter.reset();
    }
    ++i;
  }
}

}  // namespace
}  // namespace qf::host
