#pragma once
// `quirefold looks` lists the film looks and the settings a look takes;
// `quirefold look apply` passes one picture file through a look (table and
// film process), natively; `quirefold look cube` writes a look's colour table
// as a .cube file for other photo tools.
#include <ostream>
#include <string>
#include <vector>

namespace qf::cli {

// args[0] is "looks". 0, or 2 for a usage mistake.
int runLooks(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
// args[0] is "look". 0 done, 1 when a file cannot be read or written, 2 for a
// usage mistake (an unknown look, a strength out of range among them).
int runLook(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace qf::cli
