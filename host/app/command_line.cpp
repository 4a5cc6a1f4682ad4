#include "host/app/command_line.h"

#include <sys/stat.h>

#include <string_view>

#include "cli/cli.h"

#ifndef QF_VERSION
#define QF_VERSION "0.0.0"
#endif

namespace qf::host {
namespace {

bool exists(std::string_view path) {
  struct stat st{};
  return stat(std::string(path).c_str(), &st) == 0;
}

}  // namespace

CommandLine parseCommandLine(int argc, char** argv) {
  CommandLine line;
  // A session manager may put a process serial number ("-psn_0_1234") in
  // front of everything else; it is no option of ours and no document.
  int at = 1;
  while (at < argc && std::string_view(argv[at]).rfind("-psn", 0) == 0) ++at;
  if (at >= argc) return line;
  const std::string_view first = argv[at];
  if (first == "--help" || first == "-h") {
    line.mode = CommandLine::Mode::Help;
  } else if (first == "--version") {
    line.mode = CommandLine::Mode::Version;
  } else if (first == "serve") {
    line.mode = CommandLine::Mode::Serve;
    line.args.assign(argv + at + 1, argv + argc);
  } else if (cli::isCliCommand(first)) {
    line.mode = CommandLine::Mode::Cli;
    line.args.assign(argv + at, argv + argc);
  } else if (first.size() > 1 && first[0] == '-') {
    // Only the first argument is read as our own option. Desktops and file
    // managers may append options of their own after the paths; those are
    // dropped quietly, as the window's launch handling does.
    line.mode = CommandLine::Mode::Error;
    line.error = "quirefold: unknown option " + std::string(first) + " (see quirefold --help)";
  } else if (first.find('/') == std::string_view::npos && !exists(first)) {
    // A mistyped command would otherwise open the window to open a file
    // that is not there. A path or a URI goes to the window, which says
    // itself what it cannot open.
    line.mode = CommandLine::Mode::Error;
    line.error = "quirefold: unknown command or file: " + std::string(first) + "\nCommands: serve";
    for (std::string_view command : cli::cliCommands) line.error += " " + std::string(command);
    line.error += " (see quirefold --help)";
  } else {
    line.args = launchPaths(argc, argv);
  }
  return line;
}

std::vector<std::string> launchPaths(int argc, char** argv) {
  std::vector<std::string> paths;
  for (int i = 1; i < argc; ++i) {
    // Options the desktop or a launcher may add are never documents.
    if (argv[i] == nullptr || argv[i][0] == '-') continue;
    paths.emplace_back(argv[i]);
  }
  return paths;
}

std::string usage() {
  return std::string(
         "Usage:\n"
         "  quirefold [FILE.zine…]\n"
         "      Open the Quirefold window; the files are opened as zines. A second launch hands\n"
         "      its files to the window already open.\n"
         "  quirefold serve [--port N] [--store DIR] [--open] [--quiet]\n"
         "      Serve the editor to a web browser on 127.0.0.1 (port 47231 unless given; 0 picks\n"
         "      a free one). --store sets the zine store folder, --open starts the browser,\n"
         "      --quiet logs no requests.\n") +
         cli::cliUsage() +
         "  quirefold --help\n"
         "      Show this text.\n"
         "  quirefold --version\n"
         "      Show the program's version.\n";
}

std::string versionLine() { return std::string("Quirefold ") + QF_VERSION; }

}  // namespace qf::host
