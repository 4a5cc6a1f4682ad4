#pragma once
// `quirefold export`: a zine folder's sheets written as the export PDF, each
// side drawn natively at the export resolution and encoded as one JPEG page,
// the same file the program's Export button saves.
#include <ostream>
#include <string>
#include <vector>

namespace qf::cli {

// args[0] is "export". Answers 0 when the file was written, 1 when the zine
// could not be read, drawn or written, 2 for a usage mistake.
int runExport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace qf::cli
