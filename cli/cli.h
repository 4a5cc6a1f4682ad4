#pragma once
// The `quirefold` subcommands that need nothing but the engine: they print
// the read-only catalogues.
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace qf::cli {

// True for the subcommands runCli answers ("folds", "papers").
bool isCliCommand(std::string_view sub);

// args without the program name; args[0] is the subcommand. Answers the exit
// status: 0 done, 2 for a usage mistake (one line on err).
int runCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace qf::cli
