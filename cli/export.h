#pragma once
// `quirefold export`: a zine folder's sheets written as the export PDF, each
// side drawn natively at the export resolution and encoded as one JPEG page,
// the same file the program's Export button saves.
#include <ostream>
#include <string>
#include <vector>

#include "engine/output/export_plan.h"

namespace qf::cli {

// args[0] is "export". Answers 0 when the file was written, 1 when the zine
// could not be read, drawn or written, 2 for a usage mistake. With
// --test-page it writes the printer test page instead.
int runExport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The same export for a destination: for a printer (Print) a two-sided job
// gets its blank backs. `duplex`, when given, learns whether the job is
// two-sided.
int runExportFor(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                 output::Destination destination, bool* duplex);

}  // namespace qf::cli
