#include "host/app/command_line.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace qf::host {
namespace {

CommandLine parse(std::vector<std::string> words) {
  std::vector<char*> argv;
  static char program[] = "quirefold";
  argv.push_back(program);
  for (std::string& w : words) argv.push_back(w.data());
  return parseCommandLine(static_cast<int>(argv.size()), argv.data());
}

TEST(CommandLine, ChoosesTheModeFromTheFirstArgument) {
  using Mode = CommandLine::Mode;
  struct Case {
    std::vector<std::string> words;
    Mode mode;
    std::vector<std::string> args;
  };
  const std::vector<Case> cases = {
      {{}, Mode::Window, {}},
      {{"a.zine", "/tmp/b c.zine"}, Mode::Window, {"a.zine", "/tmp/b c.zine"}},
      // options a desktop adds after the paths are dropped, not refused
      {{"a.zine", "-psn_0_1234", "b.zine"}, Mode::Window, {"a.zine", "b.zine"}},
      {{"file:///tmp/a.zine"}, Mode::Window, {"file:///tmp/a.zine"}},
      {{"serve", "--port", "0", "--open"}, Mode::Serve, {"--port", "0", "--open"}},
      {{"folds", "--json"}, Mode::Cli, {"folds", "--json"}},
      {{"papers"}, Mode::Cli, {"papers"}},
      {{"--help", "serve"}, Mode::Help, {}},
      {{"-h"}, Mode::Help, {}},
      {{"--version"}, Mode::Version, {}},
      {{"--frobnicate", "a.zine"}, Mode::Error, {}},
      // a process serial number in front of everything is dropped too
      {{"-psn_0_1234"}, Mode::Window, {}},
      {{"-psn_0_1234", "a.zine"}, Mode::Window, {"a.zine"}},
      {{"-psn_0_1", "-psn_0_2", "serve", "--port", "0"}, Mode::Serve, {"--port", "0"}},
      {{"-psn_0_1234", "papers"}, Mode::Cli, {"papers"}},
  };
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

TEST(CommandLine, HelpNamesEverySubcommandAndVersionIsTheProjects) {
  const std::string text = usage();
  for (const char* sub : {"quirefold serve", "quirefold folds", "quirefold papers", "--version"})
    EXPECT_NE(text.find(sub), std::string::npos) << sub;
  EXPECT_EQ(versionLine(), "Quirefold 0.1.0");
}

}  // namespace
}  // namespace qf::host
