#pragma once
// The `quirefold` subcommands that need no window: the read-only catalogues
// (folds, papers), making and describing zine folders (new, info; see
// zine_commands.h), and drawing them natively (render, export).
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace qf::cli {

// The subcommands runCli answers, in the order the usage text lists them.
inline constexpr std::string_view cliCommands[] = {"folds",  "papers", "new",    "info",   "add",        "fill",
                                                   "render", "export", "print",  "store",  "pack",       "unpack",
                                                   "photos", "fold-guide", "versions", "looks", "look"};

bool isCliCommand(std::string_view sub);

// Their lines of the program's usage text, each command indented two blanks
// and its description six.
std::string cliUsage();

// args without the program name; args[0] is the subcommand. Answers the exit
// status: 0 done, 1 for a file that cannot be read or written, 2 for a usage
// mistake (one line on err).
int runCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace qf::cli
