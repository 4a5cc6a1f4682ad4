#pragma once
// `quirefold fill`: the zine's Pictures poured into its frames in reading
// order, as the window's "Fill zine with photos…" does.
#include <ostream>
#include <string>
#include <vector>

namespace qf::cli {

// quirefold fill ZINE [--by date|look|list] [--add-sheets] [--all-frames]
// (ZINE: a zine folder, its zine.json or a .zine file). Fills empty frames
// (every frame with --all-frames) with the photos not used yet (every photo
// with --all-frames). Exit status: 0 filled (or nothing to place), 1 the zine
// cannot be read or written, 2 bad arguments.
int runFill(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
std::string fillUsage();

}  // namespace qf::cli
