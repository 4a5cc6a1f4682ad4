/*
 * Runs the new and info commands through the whole command line and checks exit status, printed
 * text and the files left on disk. The fixture gives each test a scratch folder of its own,
 * cleared before the test and removed after it. Several checks compare exact messages, names and
 * page positions, so a change in the fold catalogue or the wording shows up here. folderName is
 * tested directly, without the fixture.
 */
#include "cli/zine_commands.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "cli/cli.h"
#include "cli/command_outcome.h"

namespace qf::cli {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Calls runCli instead of runNew or runInfo, so finding the command by its first word is tested as
// well.
Outcome run(const std::vector<std::string>& args) { return outcomeOf(runCli, args); }

class ZineCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps runs at the same time apart, and the test name keeps apart the tests
    // within one run.
    dir_ = fs::temp_directory_path() / ("qf-cli-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  // Runs even when an ASSERT has ended the test early, so the scratch folder goes in that case
  // too.
  void TearDown() override { fs::remove_all(dir_); }
  // A missing file reads as an empty string, which json::parse then rejects, so the test still
  // fails.
  std::string read(const fs::path& p) {
    std::ifstream f(p);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
  fs::path dir_;
};

TEST_F(ZineCommands, NewThenInfo) {
  fs::path zine = dir_ / "trip";
  Outcome made = run({"new", "--fold", "spine", "--paper", "A5", "--orientation", "l", "--name", "Road trip",
                      "-o", zine.string()});
  ASSERT_EQ(made.status, 0) << made.err;
  EXPECT_EQ(made.out, zine.string() + "\n");
  EXPECT_TRUE(fs::is_directory(zine / "p"));
  EXPECT_TRUE(fs::is_empty(zine / "p"));

  json manifest = json::parse(read(zine / "zine.json"));
  EXPECT_EQ(manifest["qz"], 3);
  EXPECT_EQ(manifest["name"], "Road trip");
  ASSERT_TRUE(manifest["id"].is_string());
  // The rest of the id comes from the clock and random characters, so only its first letter can be
  // checked.
  EXPECT_EQ(manifest["id"].get<std::string>()[0], 'z');
  EXPECT_EQ(manifest["docs"][0]["o"], "l");
  EXPECT_TRUE(manifest["docs"][0].contains("spine"));
  json card = json::parse(read(zine / "card.json"));
  EXPECT_EQ(card["n"], "Road trip");
  EXPECT_EQ(card["m"], manifest["saved"]);
  // The extra parentheses keep the macro from splitting the braces at their commas.
  EXPECT_EQ(card["inf"], (json{{"sheets", 1}, {"pages", 16}, {"folds", {"Zine with a spine"}}, {"paper", "A5"},
                               {"pics", 0}}));

  // The folder and the manifest inside it must give the same report.
  for (const fs::path& path : {zine, zine / "zine.json"}) {
    Outcome info = run({"info", path.string(), "--json"});
    ASSERT_EQ(info.status, 0) << info.err;
    json j = json::parse(info.out);
    EXPECT_EQ(j["name"], "Road trip");
    EXPECT_EQ(j["fold"], "spine");
    EXPECT_EQ(j["paper"], "A5");
    EXPECT_EQ(j["orientation"], "l");
    EXPECT_EQ(j["sheets"], (json{{{"name", "Road trip"}, {"fold", "spine"}, {"foldName", "Zine with a spine"},
                                  {"variant", "Standard"}, {"vi", 0}, {"paper", "A5"}, {"orientation", "l"}, {"sides", 1}}}));
    // Index 3 is the fourth page: its number is 4 while its label reads "3", and the panel counts
    // from 1.
    EXPECT_EQ(j["pages"][3], (json{{"number", 4}, {"label", "3"}, {"sheet", 1}, {"side", 1}, {"panel", 12}, {"turn", 180}}));
    EXPECT_EQ(j["photos"], json::array());
  }
  Outcome text = run({"info", zine.string()});
  ASSERT_EQ(text.status, 0) << text.err;
  EXPECT_NE(text.out.find("Road trip\n  Zine with a spine (spine), A5, landscape\nSheets: 1\n"), std::string::npos)
      << text.out;

  // Never over a folder that holds something.
  Outcome again = run({"new", "--fold", "mini8", "--paper", "A4", "-o", zine.string()});
  // Status 1 and not 2: the arguments are good, and it is the folder that stands in the way.
  EXPECT_EQ(again.status, 1);
  EXPECT_NE(again.err.find("not an empty folder"), std::string::npos);
}

TEST_F(ZineCommands, NewDefaultsToAFolderNamedAfterTheZine) {
  // The default folder is made in the current directory, so the test moves into its scratch
  // folder, and moves back before an ASSERT can end it early.
  fs::path before = fs::current_path();
  fs::current_path(dir_);
  Outcome made = run({"new", "--fold", "mini8", "--paper", "Letter", "--name", "a/b: .c"});
  Outcome unnamed = run({"new", "--fold", "french", "--paper", "A4"});
  Outcome badBytes = run({"new", "--fold", "mini8", "--paper", "A4", "--name", "Caf\xE9"});
  fs::current_path(before);
  ASSERT_EQ(badBytes.status, 0) << badBytes.err;
  // A lone E9 is not UTF-8, so the engine gets U+FFFD, the bytes EF BF BD. The folder has them
  // too, since it is named from the manifest and not from the typed word.
  EXPECT_EQ(json::parse(read(dir_ / "Caf\xEF\xBF\xBD" / "zine.json"))["name"], "Caf\xEF\xBF\xBD");
  ASSERT_EQ(made.status, 0) << made.err;
  // The slash and the colon become dashes; the dot stays because it is not at the front.
  EXPECT_TRUE(fs::exists(dir_ / "a-b- .c" / "zine.json"));
  ASSERT_EQ(unnamed.status, 0) << unnamed.err;
  json m = json::parse(read(dir_ / "Untitled zine" / "zine.json"));
  EXPECT_EQ(m["docs"][0]["o"], "p");  // the fold's own orientation
}

TEST_F(ZineCommands, NewTakesTheVariant) {
  fs::path zine = dir_ / "roll";
  ASSERT_EQ(run({"new", "--fold", "roll", "--variant", "1", "--paper", "A4", "-o", zine.string()}).status, 0);
  json j = json::parse(run({"info", zine.string(), "--json"}).out);
  // The number must arrive unshifted: 1 is the second variant, and its name confirms that.
  EXPECT_EQ(j["sheets"][0]["vi"], 1);
  EXPECT_EQ(j["sheets"][0]["variant"], "B: 6 panels");
  EXPECT_EQ(j["pages"].size(), 12u);
}

TEST_F(ZineCommands, BadArguments) {
  const std::vector<std::vector<std::string>> bad = {
      {"new"},
      {"new", "--fold", "mini8"},
      {"new", "--fold", "origami", "--paper", "A4"},
      {"new", "--fold", "mini8", "--paper", "B52"},
      {"new", "--fold", "mini8", "--paper", "2 × 3 mm"},
      {"new", "--fold", "mini8", "--paper", "A4", "--orientation", "x"},
      {"new", "--fold", "mini8", "--paper", "A4", "--colour", "red"},
      {"new", "--fold", "mini8", "--paper"},
      {"new", "--fold", "roll", "--variant", "2", "--paper", "A4"},
      {"new", "--fold", "roll", "--variant", "-1", "--paper", "A4"},
      {"new", "--fold", "roll", "--variant", "one", "--paper", "A4"},
      {"info"},
      {"info", "a", "b"},
      {"info", "a", "--yaml"},
  };
  for (const auto& args : bad) {
    Outcome r = run(args);
    EXPECT_EQ(r.status, 2) << args.size() << " " << r.err;
    // A single newline means one line of message with no usage text after it.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
}

TEST_F(ZineCommands, InfoOfBadFiles) {
  const struct {
    std::string content, err;
  } cases[] = {
      {R"({"docs":[{"f":"origami"}]})", "Could not open project: unknown fold type origami\n"},
      {R"({"docs":[]})", "Could not open project: no sheets in file\n"},
      {R"({"docs":[{"f":)", "Could not open project: the file is not valid JSON (at byte 15)\n"},
      // Bytes that are not UTF-8 reach the engine as replacement characters, never an abort.
      {"{\"docs\":[\xFF]}", "Could not open project: the file is not valid JSON (at byte 10)\n"},
      {"{\"docs\":[{\"f\":\"mini\xFF\"}]}", "Could not open project: unknown fold type mini\xEF\xBF\xBD\n"},
  };
  // Positions count from 1: the cut-off text has 14 bytes, so its error is at 15, one past the
  // end, and the stray FF comes after 9 good bytes.
  for (const auto& c : cases) {
    // The unnamed stream closes at the end of the statement, so the content is on disk before info
    // reads it.
    std::ofstream(dir_ / "zine.json") << c.content;
    Outcome r = run({"info", dir_.string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, c.err);
  }
  Outcome missing = run({"info", (dir_ / "none").string()});
  EXPECT_EQ(missing.status, 1);
  // Only the opening is compared, as the rest holds a path and the system's own reason.
  EXPECT_EQ(missing.err.rfind("Could not open project: ", 0), 0u);
}

TEST(FolderName, SafeForOneFolder) {
  EXPECT_EQ(folderName("Trip: 1/2"), "Trip- 1-2");
  EXPECT_EQ(folderName("..hidden"), "hidden");
  EXPECT_EQ(folderName("  "), "Untitled zine");
  EXPECT_EQ(folderName("a\nb\\c"), "a-b-c");
}

}  // namespace
}  // namespace qf::cli
