#pragma once
// `quirefold print`: a zine printed without a window or a display. The
// export PDF for a printer (with blank backs for a two-sided job) is drawn
// by the same page code the print dialog uses and sent to CUPS with the
// paper and the two-sided setting the dialog would preset, or written as
// the PDF the printer would get.
#include <ostream>
#include <string>
#include <vector>

namespace qf::cli {

// quirefold print ZINE [--printer NAME] [--duplex long|short|none] [--to-file OUT.pdf]
// Exit status: 0 sent or written, 1 the zine could not be exported or the
// job not sent, 2 bad arguments.
int runPrint(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The CUPS `sides` value for --duplex, or for a job left to its sheets:
// one-sided unless two-sided, then the long edge for portrait paper and the
// short edge for landscape paper.
std::string sidesFor(const std::string& duplex, bool twoSided, double w, double h);

// The CUPS `media` value for a page of w × h points: the PWG name of that
// paper size (either way up).
std::string mediaFor(double w, double h);

}  // namespace qf::cli
