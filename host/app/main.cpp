// quirefold: one of its sub-commands, or the desktop window, which runs as a
// program of its own (host/app/window_program.h).
#include <clocale>
#include <cstdio>
#include <iostream>

#include "cli/cli.h"
#include "host/app/command_line.h"
#include "host/app/window_program.h"

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "");
  // Texts may follow the user's language; numbers in files and JSON never do.
  std::setlocale(LC_NUMERIC, "C");

  using qf::host::CommandLine;
  const CommandLine line = qf::host::parseCommandLine(argc, argv);
  switch (line.mode) {
    case CommandLine::Mode::Help:
      std::fputs(qf::host::usage().c_str(), stdout);
      return 0;
    case CommandLine::Mode::Version:
      std::printf("%s\n", qf::host::versionLine().c_str());
      return 0;
    case CommandLine::Mode::Error:
      std::fprintf(stderr, "%s\n", line.error.c_str());
      return 2;
    case CommandLine::Mode::Cli:
      return qf::cli::runCli(line.args, std::cout, std::cerr);
    case CommandLine::Mode::Serve:
    case CommandLine::Mode::Window:
      break;
  }
  return qf::host::startWindowProgram(argv);
}
