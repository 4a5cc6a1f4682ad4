/*
 * Drives the panel, version, update and Downloads commands through a real Bridge, and calls the
 * file panel helpers directly. Panel commands are fed from an answer queue, so nothing appears on
 * the screen; the command that fills it exists only in builds with QF_TESTING. Commands that
 * answer before the call returns go through one helper, while the update commands answer later and
 * are waited for on the main loop.
 */
#include "host/commands/panel_commands.h"

#include <gtest/gtest.h>
#include <glib.h>
#include <gtk/gtk.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "host/commands/build_info.h"
#include "host/commands/file_panel.h"
#include "host/commands/test_answers.h"
#include "host/commands/updater.h"
#include "host/commands/user_dirs.h"

namespace qf::host {
namespace {

namespace fs = std::filesystem;

// The callback writes into a local by reference, so this fits only commands that answer before
// bridge.call returns. A missing answer fails the test but still gives an Error response, so the
// caller can go on without reading an empty optional.
Response callNow(Bridge& bridge, const std::string& name, const std::string& body) {
  std::optional<Response> got;
  bridge.call(name, body, {}, [&](Response r) { got = std::move(r); });
  // Panels answered from the queue, refusals and main commands answer at once;
  // anything else would be a panel on the screen, which no test may show.
  EXPECT_TRUE(got.has_value()) << name << " " << body;
  return got ? *got : Response::error("no answer");
}

struct PanelBridge : ::testing::Test {
  Bridge bridge{1};
  AppState state;
  void SetUp() override {
    // The queue belongs to the process and not to the bridge, so answers left by an earlier test
    // would be taken here.
    clearTestAnswers();
    addPanelCommands(bridge, state);
  }
  void TearDown() override { clearTestAnswers(); }
};

TEST_F(PanelBridge, RefusesMalformedPanelArguments) {
  // A queued answer stays queued: a refused call must not use it up.
  ASSERT_EQ(callNow(bridge, "qz_test_queue", R"({"panel":"open","answer":"/kept"})").kind, Response::Kind::Json);
  struct Case {
    const char* name;
    const char* body;
    const char* error;
  };
  const Case cases[] = {
      {"qz_open_panel", R"({"multiple":"yes"})", "qz_open_panel: argument multiple must be a boolean"},
      {"qz_open_panel", R"({"directory":1})", "qz_open_panel: argument directory must be a boolean"},
      {"qz_open_panel", R"({"defaultPath":3})", "qz_open_panel: argument defaultPath must be a string or null"},
      {"qz_save_panel", R"({"filters":{"name":"PDF"}})", "qz_save_panel: argument filters must be an array"},
      {"qz_save_panel", R"({"filters":[{"name":"PDF"}]})",
       "qz_save_panel: each filter must have a name and an array of extensions"},
      {"qz_save_panel", R"({"filters":["pdf"]})",
       "qz_save_panel: each filter must have a name and an array of extensions"},
      {"qz_open_panel", R"({"filters":[{"name":"P","extensions":[1]}]})",
       "qz_open_panel: filter extensions must be strings"},
      {"qz_open_panel", R"({"filters":[{"name":"P","extensions":["a/b"]}]})",
       "qz_open_panel: bad filter extension \"a/b\""},
      {"qz_save_panel", "[]", "qz_save_panel: arguments must be a JSON object"},
  };
  for (const Case& c : cases) {
    Response r = callNow(bridge, c.name, c.body);
    EXPECT_EQ(r.kind, Response::Kind::Error) << c.body;
    EXPECT_EQ(r.bytes, c.error) << c.body;
  }
  // This well-formed call gets "/kept", which shows that none of the refusals consumed it. The
  // extension ".zine" is accepted with its leading dot.
  Response r = callNow(bridge, "qz_open_panel", R"({"filters":[{"name":"Zines","extensions":[".zine"]}]})");
  EXPECT_EQ(r.json, "/kept");
}

TEST_F(PanelBridge, QueuedAnswersAreTakenInOrderPerPanel) {
  // The panels are queued interleaved, open, save, open, save, open, so a single shared queue
  // would hand the first save call "/a.zine".
  for (const char* body : {R"({"panel":"open","answer":"/a.zine"})", R"({"panel":"save","answer":"/out/x.pdf"})",
                           R"({"panel":"open","answer":["/b.jpg","/c.jpg"]})", R"({"panel":"save","answer":null})",
                           R"({"panel":"open","answer":null})"}) {
    Response q = callNow(bridge, "qz_test_queue", body);
    ASSERT_EQ(q.kind, Response::Kind::Json) << q.bytes;
  }
  EXPECT_EQ(callNow(bridge, "qz_save_panel", R"({"defaultPath":"/out/Untitled.pdf"})").json, "/out/x.pdf");
  EXPECT_EQ(callNow(bridge, "qz_open_panel", "{}").json, "/a.zine");
  EXPECT_EQ(callNow(bridge, "qz_open_panel", R"({"multiple":true})").json, nlohmann::json({"/b.jpg", "/c.jpg"}));
  EXPECT_TRUE(callNow(bridge, "qz_save_panel", "{}").json.is_null());
  EXPECT_TRUE(callNow(bridge, "qz_open_panel", R"({"directory":true})").json.is_null());
  // An empty optional means that nothing is left; a queued null would still count as a value.
  EXPECT_FALSE(takeTestAnswer("open").has_value());
  EXPECT_FALSE(takeTestAnswer("save").has_value());
}

TEST_F(PanelBridge, QueueRefusesAnswersNoPanelCouldGive) {
  struct Case {
    const char* body;
    const char* error;
  };
  const Case cases[] = {
      {R"({"panel":"print","answer":null})", "qz_test_queue: panel must be \"save\", \"open\" or \"media\""},
      {R"({"panel":"media","answer":"/a"})", "qz_test_queue: a media answer must be an array of paths or null"},
      {R"({"panel":"save","answer":["/a"]})", "qz_test_queue: a save answer must be a path or null"},
      {R"({"panel":"open","answer":["/a",2]})",
       "qz_test_queue: an open answer must be a path, an array of paths or null"},
      {R"({"panel":"open","answer":{}})", "qz_test_queue: an open answer must be a path, an array of paths or null"},
      {R"({"panel":"open"})", "qz_test_queue: missing argument answer"},
  };
  for (const Case& c : cases) EXPECT_EQ(callNow(bridge, "qz_test_queue", c.body).bytes, c.error) << c.body;
  // A refused answer must not reach the queue, or a later panel call would take it.
  EXPECT_FALSE(takeTestAnswer("open").has_value());
  EXPECT_FALSE(takeTestAnswer("save").has_value());
}

TEST_F(PanelBridge, VersionIsTheBuildsOwn) {
  Response r = callNow(bridge, "qz_version", "");
  EXPECT_EQ(r.json, buildStamp().version);
  // Without this, two empty versions would pass the comparison above.
  EXPECT_FALSE(buildStamp().version.empty());
}

TEST(UpdateCheck, WithoutAnEndpointAnswersPackagesAndNeverFetches) {
  Bridge bridge(1);
  // Counts calls of the injected fetch; zero at the end shows that neither the check nor the
  // install tried to download anything.
  int fetched = 0;
  UpdateConfig config;
  config.currentVersion = "0.1.0";
  config.publicKey = "not even a key";
  config.fetch = [&](const std::string&, std::size_t) {
    ++fetched;
    return std::string();
  };
  addUpdateCommands(bridge, config);
  std::optional<Response> check;
  std::optional<Response> install;
  bridge.call("qz_update_check", "", {}, [&](Response r) { check = std::move(r); });
  bridge.call("qz_update_install", "", {}, [&](Response r) { install = std::move(r); });
  // Both answers arrive later through the default main context, so the test has to run it; the
  // deadline is looked at between iterations.
  const gint64 deadline = g_get_monotonic_time() + 10 * G_USEC_PER_SEC;
  while ((!check || !install) && g_get_monotonic_time() < deadline) g_main_context_iteration(nullptr, TRUE);
  ASSERT_TRUE(check && install);
  EXPECT_EQ(check->json, nlohmann::json({{"state", "packages"}}));
  EXPECT_EQ(install->kind, Response::Kind::Error);
  EXPECT_NE(install->bytes.find("package manager"), std::string::npos) << install->bytes;
  EXPECT_EQ(fetched, 0);
}

TEST(UpdateCheck, DefaultBuildHasNoEndpoint) {
  // Builds from packages are the default: only an explicit build setting
  // turns the network updater on.
  if (!std::string(buildUpdateConfig().endpoint).empty()) GTEST_SKIP() << "built with an update endpoint";
  EXPECT_EQ(checkForUpdate(buildUpdateConfig()), nlohmann::json({{"state", "packages"}}));
}

TEST(FilePanel, PatternsMatchEitherCase) {
  const std::pair<const char*, const char*> cases[] = {
      {"pdf", "*.[pP][dD][fF]"}, {"tar.gz", "*.[tT][aA][rR].[gG][zZ]"}, {"mp4", "*.[mM][pP]4"}, {"a*?", "*.[aA][*][?]"}};
  // In "mp4" the letters become pairs of both cases and the digit stays, giving "*.[mM][pP]4". A
  // star or question mark in the extension is put in brackets so that it matches only itself.
  for (auto [ext, pattern] : cases) EXPECT_EQ(caseBlindPattern(ext), pattern);
  // As the panel's own filter reads them.
  GtkFileFilter* filter = GTK_FILE_FILTER(g_object_ref_sink(gtk_file_filter_new()));
  gtk_file_filter_add_pattern(filter, caseBlindPattern("pdf").c_str());
  // Fills in just the display name and says so in `contains`; a pattern rule needs no other field.
  auto shows = [filter](const char* name) {
    GtkFileFilterInfo info{};
    info.contains = GTK_FILE_FILTER_DISPLAY_NAME;
    info.display_name = name;
    return gtk_file_filter_filter(filter, &info) != FALSE;
  };
  for (const char* name : {"scan.PDF", "scan.pdf", "scan.Pdf"}) EXPECT_TRUE(shows(name)) << name;
  // The pattern has to cover the whole name: "scan.pdfx" has a letter too many, "scan.pd" one too
  // few, and "pdf" lacks the dot.
  for (const char* name : {"scan.pdfx", "scan.pd", "pdf"}) EXPECT_FALSE(shows(name)) << name;
  g_object_unref(filter);
}

TEST(FilePanel, StartsInTheDefaultPathsFolder) {
  char pattern[] = "/tmp/qf-panel-XXXXXX";
  const fs::path dir = mkdtemp(pattern);
  std::ofstream(dir / "a.zine") << "x";
  using Kind = PanelRequest::Kind;
  struct Case {
    Kind kind;
    std::string path;
    std::string folder;
    std::string name;
  };
  const std::string d = dir.string();
  // A path that is itself a folder gives no name. An open panel keeps the name only of an existing
  // file, so "a.zine" is selected while "b.zine" gives just its folder. The relative "x.pdf" gives
  // a name without a folder.
  const Case cases[] = {
      {Kind::Save, d + "/Untitled.pdf", d, "Untitled.pdf"},  // a new name in an existing folder
      {Kind::Save, d, d, ""},
      {Kind::Save, d + "/", d, ""},
      {Kind::Save, d + "/missing/x.pdf", "", "x.pdf"},  // the folder is gone: only the name is kept
      {Kind::Save, "x.pdf", "", "x.pdf"},
      {Kind::Open, d + "/a.zine", d, "a.zine"},  // an existing file is selected
      {Kind::Open, d + "/b.zine", d, ""},
      {Kind::Open, "", "", ""},
  };
  for (const Case& c : cases) {
    PanelRequest request;
    request.kind = c.kind;
    request.defaultPath = c.path;
    PanelStart start = panelStart(request);
    EXPECT_EQ(start.folder, c.folder) << c.path;
    EXPECT_EQ(start.name, c.name) << c.path;
  }
  fs::remove_all(dir);
}

TEST(FilePanel, AnswersMatchTheKindOfPanel) {
  PanelRequest save;
  save.kind = PanelRequest::Kind::Save;
  PanelRequest one;
  PanelRequest many;
  many.multiple = true;
  const std::vector<std::string> two{"/a", "/b"};
  EXPECT_EQ(panelAnswer(save, std::vector<std::string>{"/s.pdf"}), "/s.pdf");
  // Without `multiple` the answer is a plain string, the first path, even when two were handed in.
  EXPECT_EQ(panelAnswer(one, two), "/a");
  EXPECT_EQ(panelAnswer(many, two), nlohmann::json(two));
  // With `multiple` a single path still answers as an array, so the page meets one shape for any
  // number of files.
  EXPECT_EQ(panelAnswer(many, std::vector<std::string>{"/a"}), nlohmann::json({"/a"}));
  for (const PanelRequest* r : {&save, &one, &many}) {
    EXPECT_TRUE(panelAnswer(*r, std::nullopt).is_null());
    EXPECT_TRUE(panelAnswer(*r, std::vector<std::string>{}).is_null());
  }
}

// GLib reads the user's folders once per process, so each case runs in a
// fresh one.
TEST(DownloadsDir, FollowsTheUsersDirectoriesElseHomeDownloads) {
  // The threadsafe style runs each EXPECT_EXIT statement in a newly started copy of the test
  // program, so neither the environment nor GLib's cache carries over between cases.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Leaves through std::exit either way, because the parent sees only how the process ended: 0 for
  // a match, 1 for a mismatch. The two paths are printed first, since the code alone would not
  // tell what was found.
  auto inFreshHome = [](const std::string& userDirs, const std::string& expected) {
    char pattern[] = "/tmp/qf-home-XXXXXX";
    const std::string home = mkdtemp(pattern);
    fs::create_directories(home + "/config");
    if (!userDirs.empty()) std::ofstream(home + "/config/user-dirs.dirs") << userDirs;
    g_setenv("HOME", home.c_str(), TRUE);
    g_setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), TRUE);
    g_reload_user_special_dirs_cache();
    const std::string got = downloadsDir();
    const std::string want = home + expected;
    fs::remove_all(home);
    if (got != want) {
      fprintf(stderr, "got %s, want %s\n", got.c_str(), want.c_str());
      std::exit(1);
    }
    std::exit(0);
  };
  EXPECT_EXIT(inFreshHome("XDG_DOWNLOAD_DIR=\"$HOME/Téléchargements\"\n", "/Téléchargements"),
              ::testing::ExitedWithCode(0), "");
  // Here the file exists but names no download folder, so the fallback is reached. The Downloads
  // folder is not created in the temporary home, so the answer must not depend on it existing.
  EXPECT_EXIT(inFreshHome("XDG_MUSIC_DIR=\"$HOME/Music\"\n", "/Downloads"), ::testing::ExitedWithCode(0), "");
  EXPECT_EXIT(inFreshHome("", "/Downloads"), ::testing::ExitedWithCode(0), "");
}

TEST(DownloadsDir, IsWhatTheCommandAnswers) {
  Bridge bridge(1);
  AppState state;
  addPanelCommands(bridge, state);
  EXPECT_EQ(callNow(bridge, "qz_downloads_dir", "").json, downloadsDir());
}

}  // namespace
}  // namespace qf::host
