#pragma once
// The names an export goes by: a stem that is safe as a file name on every
// system, "<stem>.pdf" for saved and shared files, the bare stem for a print
// job.
#include <string>
#include <string_view>

namespace qf::output {

// The first of `given` and `sheetName` that is not empty, else "zine"; each
// of \ / : * ? " < > | becomes an underscore.
std::string exportStem(std::string_view given, std::string_view sheetName);

}  // namespace qf::output
