/*
 * Reads the arguments in one pass from left to right, starting from the defaults; the first bad
 * one ends it, and a repeated option overwrites its earlier value.
 */
#include <cerrno>
#include <cstdlib>

#include "host/serve/serve.h"

namespace qf::host {

std::optional<ServeOptions> parseServeArgs(const std::vector<std::string>& args, std::string& error) {
  ServeOptions options;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    std::string value;
    bool hasValue = false;
    // Splits at the first '=' only, so "--store=/a=b" gives "--store" and "/a=b".
    if (auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = arg.substr(eq + 1);
      arg = arg.substr(0, eq);
      hasValue = true;
    }
    auto takeValue = [&]() -> bool {
      if (hasValue) return true;
      if (i + 1 >= args.size()) return false;
      // Advancing i here keeps the loop from reading the value as an option.
      value = args[++i];
      return true;
    };
    if (arg == "--port") {
      if (!takeValue()) {
        error = "serve: --port needs a port number";
        return std::nullopt;
      }
      char* end = nullptr;
      errno = 0;
      long port = value.empty() ? -1 : std::strtol(value.c_str(), &end, 10);
      // The empty test comes first because end is still null then. "80x" leaves end at 'x', and a
      // number too large for long sets errno.
      if (value.empty() || errno != 0 || *end != '\0' || port < 0 || port > 65535) {
        error = "serve: bad port \"" + value + "\" (a number from 0 to 65535, 0 for any free port)";
        return std::nullopt;
      }
      options.port = static_cast<int>(port);
    } else if (arg == "--store") {
      if (!takeValue() || value.empty()) {
        error = "serve: --store needs a folder";
        return std::nullopt;
      }
      options.store = value;
    } else if ((arg == "--open" || arg == "--quiet") && !hasValue) {
      (arg == "--open" ? options.open : options.quiet) = true;
    } else {
      error = "serve: unknown argument \"" + args[i] + "\" (use --port N, --store DIR, --open, --quiet)";
      return std::nullopt;
    }
  }
  return options;
}

}  // namespace qf::host
