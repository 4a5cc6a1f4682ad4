#pragma once
// The `quirefold` subcommands that run on the engine alone: the read-only
// catalogues (folds, papers), and making and describing zine folders (new,
// info; see zine_commands.h).
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace qf::cli {

// True for the subcommands runCli answers ("folds", "papers", "new", "info").
bool isCliCommand(std::string_view sub);

// args without the program name; args[0] is the subcommand. Answers the exit
// status: 0 done, 1 for a file that cannot be read or written, 2 for a usage
// mistake (one line on err).
int runCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace qf::cli
