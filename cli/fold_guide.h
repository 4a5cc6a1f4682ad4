#pragma once
// `quirefold fold-guide`: a fold's guide in words, so that the folding can be
// checked from the shell.
#include <ostream>
#include <string>
#include <vector>

namespace qf::cli {

// quirefold fold-guide FOLD [--variant N] [--json]
// Exit status: 0, 1 for a variant without a guide, 2 bad arguments.
int runFoldGuide(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace qf::cli
