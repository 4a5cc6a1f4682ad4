#pragma once
// `quirefold store list [--json] [--store DIR]`: the zines kept in the store.
#include <ostream>
#include <string>
#include <vector>

namespace qf::cli {

int runStore(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace qf::cli
