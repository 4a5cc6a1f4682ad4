// quirefold-window: the desktop window, or the loopback server that stands in
// for it; `quirefold` starts it with its own arguments for those two.
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/app/application.h"
#include "host/app/command_line.h"
#include "host/commands/os_lang.h"
#include "host/serve/serve.h"

namespace {

// As early as this program can note the time: the smoke run reports from here.
const auto processStart = std::chrono::steady_clock::now();

}  // namespace

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "");
  // Texts may follow the user's language; numbers in files and JSON never do.
  std::setlocale(LC_NUMERIC, "C");

  using qf::host::CommandLine;
  CommandLine line = qf::host::parseCommandLine(argc, argv);
  if (line.mode == CommandLine::Mode::Serve) {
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
  if (line.mode != CommandLine::Mode::Window) {
    std::fprintf(stderr, "quirefold-window runs the window and serve only: run quirefold for the rest\n");
    return 2;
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
