#pragma once
// `quirefold new` and `quirefold info`: make a zine folder in the store's
// layout, and describe one. These do the file I/O, the clock and the
// randomness that the engine leaves to its callers.
#include <ostream>
#include <string>
#include <vector>

namespace qf::cli {

// quirefold new --fold ID [--variant N] --paper NAME [--orientation p|l] [--name TEXT] [-o DIR]
// Exit status: 0 made, 1 the folder could not be written (or is not empty),
// 2 bad arguments.
int runNew(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// quirefold info PATH [--json]  (PATH: a zine folder, its zine.json or a .zine file,
// of which only the manifest is read)
// Exit status: 0, 1 for a file that cannot be read or opened, 2 bad arguments.
int runInfo(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// A zine name made safe as one folder name: slashes, colons, backslashes and
// control characters become "-", leading dots go, blanks are trimmed; an
// empty result is "Untitled zine".
std::string folderName(const std::string& zineName);

}  // namespace qf::cli
