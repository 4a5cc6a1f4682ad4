#pragma once
// `quirefold versions ZINE [--json] [--store DIR]` lists a stored zine's
// versions, newest first; `--restore N` puts the N-th back as the zine
// (taking a version of the zine as it is first), for scripts and rescue.
// ZINE is a zine's folder in the store, its lasting id, or its name.
#include <ostream>
#include <string>
#include <vector>

namespace qf::cli {

int runVersions(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace qf::cli
