#pragma once
// What the first argument asks for: the window (no arguments, or only paths),
// the loopback server, a command-line tool, or help and version.
#include <string>
#include <vector>

namespace qf::host {

struct CommandLine {
  enum class Mode { Window, Serve, Cli, Help, Version, Error };
  Mode mode = Mode::Window;
  // Window: the paths to open. Serve: the options after "serve".
  // Cli: every argument from the sub-command on.
  std::vector<std::string> args;
  std::string error;  // Mode::Error: the message, without a trailing newline
};

CommandLine parseCommandLine(int argc, char** argv);

// The paths among the launch arguments: argv[0] and every option ("-…") left out.
std::vector<std::string> launchPaths(int argc, char** argv);

// The --help text, one paragraph per sub-command.
std::string usage();

// "Quirefold 0.1.0"
std::string versionLine();

}  // namespace qf::host
