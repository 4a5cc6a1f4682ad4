#pragma once
// `quirefold add`: takes photo files and folders into a zine folder's
// Pictures the way dropping them on the window does, for the formats the
// native decoders read (JPEG, PNG, WebP).
#include <ostream>
#include <string>
#include <vector>

namespace qf::cli {

// quirefold add ZINE PATHS…  (ZINE: a zine folder or its zine.json; PATHS:
// files or folders, folders walked with hidden entries left out)
// One line per file on out: added, skipped as already there, or not added
// with the reason. Exit status: 0 all went in (or were already there),
// 1 some could not be added or the zine cannot be read or written, 2 bad
// arguments.
int runAdd(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace qf::cli
