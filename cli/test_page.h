#pragma once
// `quirefold export --test-page`: the printer test page (rulers at every
// edge, the 100 mm scale lines) as a one-page PDF, on the paper of the
// zine's first sheet, or on the settings' default paper without a zine.
#include <ostream>
#include <string>
#include <vector>

namespace qf::cli {

// args[0] is "export" and one of them "--test-page". Answers 0 when written,
// 1 when the zine could not be read or the file not written, 2 for a usage
// mistake.
int runTestPage(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace qf::cli
