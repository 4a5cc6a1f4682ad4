// quirefold: the desktop window, or one of its sub-commands.
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "cli/cli.h"
#include "host/app/application.h"
#include "host/app/command_line.h"
#include "host/commands/os_lang.h"
#include "host/serve/serve.h"

namespace {

// As early as a program can note the time: the smoke run reports from here.
const auto processStart = std::chrono::steady_clock::now();

}  // namespace

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "");
  // Texts may follow the user's language; numbers in files and JSON never do.
  std::setlocale(LC_NUMERIC, "C");

  using qf::host::CommandLine;
  CommandLine line = qf::host::parseCommandLine(argc, argv);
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
    case CommandLine::Mode::Serve: {
      for (const std::string& arg : line.args) {
        if (arg == "--help" || arg == "-h") {
          std::fputs(qf::host::usage().c_str(), stdout);
          return 0;
        }
      }
      std::string error;
      auto options = qf::host::parseServeArgs(line.args, error);
      if (!options) {
        std::fprintf(stderr, "quirefold %s\n", error.c_str());
        return 2;
      }
      return qf::host::serveMain(*options);
    }
    case CommandLine::Mode::Window:
      break;
  }

  // Before GTK starts: its dialogs follow the language the page chose last time.
  qf::host::applyStoredOsLang();
  qf::host::ApplicationOptions options;
  options.arguments.assign(argv + 1, argv + argc);
  options.paths = std::move(line.args);
  const std::string smoke = std::getenv("QUIREFOLD_SMOKE") ? std::getenv("QUIREFOLD_SMOKE") : "";
  using Smoke = qf::host::ApplicationOptions::Smoke;
  options.smoke = smoke == "1" ? Smoke::Load : smoke == "close" ? Smoke::Close : Smoke::Off;
  options.started = processStart;
  qf::host::Application app(std::move(options));
  return app.run(argv[0]);
}
