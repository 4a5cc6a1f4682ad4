#pragma once
// `quirefold render`: one printed side, or one upright page, of a zine drawn
// natively into a PNG file, exactly as the export draws it.
#include <ostream>
#include <string>
#include <vector>

namespace qf::cli {

// args[0] is "render". Answers 0 when the picture was written, 1 when the
// zine could not be read or drawn, 2 for a usage mistake.
int runRender(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace qf::cli
