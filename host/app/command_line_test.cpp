/*
 * Checks how the program's arguments are sorted into a mode, the arguments left for that mode, and
 * an error text. The tests go through parse(), which builds an argv like the one main receives,
 * and then compare the returned CommandLine field by field. One table covers the choice of mode;
 * the later tests look at the wording of errors, help and version. The table relies on one real
 * file made in the test's temporary folder, because the outcome depends on whether a named file
 * exists.
 */
#include "host/app/command_line.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/cli.h"

namespace qf::host {
namespace {

// The pointers in argv lead into words, which is taken by value so that the strings are writable
// and outlive the call. No closing null is added, so argc alone marks the end.
CommandLine parse(std::vector<std::string> words) {
  std::vector<char*> argv;
  static char program[] = "quirefold";
  argv.push_back(program);
  for (std::string& w : words) argv.push_back(w.data());
  return parseCommandLine(static_cast<int>(argv.size()), argv.data());
}

TEST(CommandLine, ChoosesTheModeFromTheFirstArgument) {
  using Mode = CommandLine::Mode;
  // Files to open must be there; the later ones are the window's to report.
  const std::string dir = ::testing::TempDir() + "qf-command-line";
  // Does not fail when the folder is left from an earlier run.
  std::filesystem::create_directories(dir);
  // The temporary stream closes at the end of this statement, so the file is on disk before a case
  // names it.
  std::ofstream(dir + "/a.zine") << "{}";
  const std::string a = dir + "/a.zine";
  struct Case {
    std::vector<std::string> words;
    Mode mode;
    std::vector<std::string> args;
  };
  const std::vector<Case> cases = {
      {{}, Mode::Window, {}},
      {{a, "/tmp/b c.zine"}, Mode::Window, {a, "/tmp/b c.zine"}},
      // options a desktop adds after the paths are dropped, not refused
      {{a, "-psn_0_1234", "b.zine"}, Mode::Window, {a, "b.zine"}},
      {{"file://" + a}, Mode::Window, {"file://" + a}},
      {{"https://example.org/a.zine"}, Mode::Window, {"https://example.org/a.zine"}},
      {{"exprot", "a.zine"}, Mode::Error, {}},
      {{"a-missing.zine"}, Mode::Error, {}},
      {{"/nowhere/a.zine"}, Mode::Window, {"/nowhere/a.zine"}},
      {{"file:///nowhere/a.zine"}, Mode::Window, {"file:///nowhere/a.zine"}},
      {{"serve", "--port", "0", "--open"}, Mode::Serve, {"--port", "0", "--open"}},
      {{"folds", "--json"}, Mode::Cli, {"folds", "--json"}},
      {{"papers"}, Mode::Cli, {"papers"}},
      {{"--help", "serve"}, Mode::Help, {}},
      {{"-h"}, Mode::Help, {}},
      {{"--version"}, Mode::Version, {}},
      {{"--frobnicate", "a.zine"}, Mode::Error, {}},
      // a process serial number in front of everything is dropped too
      {{"-psn_0_1234"}, Mode::Window, {}},
      {{"-psn_0_1234", a}, Mode::Window, {a}},
      {{"-psn_0_1", "-psn_0_2", "serve", "--port", "0"}, Mode::Serve, {"--port", "0"}},
      {{"-psn_0_1234", "papers"}, Mode::Cli, {"papers"}},
  };
  // EXPECT lets the loop go on after a mismatch, so the label tells which words failed.
  for (const Case& c : cases) {
    const CommandLine line = parse(c.words);
    std::string label;
    for (const std::string& w : c.words) label += w + " ";
    EXPECT_EQ(line.mode, c.mode) << label;
    EXPECT_EQ(line.args, c.args) << label;
  }
}

TEST(CommandLine, AnUnknownOptionIsOneLineNamingIt) {
  const CommandLine line = parse({"--frobnicate"});
  EXPECT_NE(line.error.find("--frobnicate"), std::string::npos);
  EXPECT_EQ(line.error.find('\n'), std::string::npos);
}

// Commands are searched with a space on both sides, so a longer word containing one does not
// count.
TEST(CommandLine, AWordThatIsNoCommandNorFileListsTheCommands) {
  const CommandLine line = parse({"exprot"});
  EXPECT_EQ(line.mode, CommandLine::Mode::Error);
  const std::string head = "quirefold: unknown command or file: exprot\nCommands: serve folds papers new info ";
  EXPECT_EQ(line.error.substr(0, head.size()), head);
  // Every command the command line answers is listed, whatever commands come.
  for (std::string_view command : cli::cliCommands)
    EXPECT_NE(line.error.find(" " + std::string(command) + " "), std::string::npos) << command;
  EXPECT_TRUE(line.error.ends_with(" (see quirefold --help)")) << line.error;
}

TEST(CommandLine, HelpNamesEverySubcommandAndVersionIsTheProjects) {
  const std::string text = usage();
  for (const char* sub : {"quirefold serve", "quirefold folds", "quirefold papers", "--version"})
    EXPECT_NE(text.find(sub), std::string::npos) << sub;
  // This literal has to change together with the project's version.
  EXPECT_EQ(versionLine(), "Quirefold 0.1.0");
}

}  // namespace
}  // namespace qf::host
