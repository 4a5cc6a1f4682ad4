#pragma once
// For the command-line tests: one subcommand run with its printed text
// caught, the way a shell would see it.
#include <sstream>
#include <string>
#include <vector>

namespace qf::cli {

struct Outcome {
  int status;
  std::string out, err;
};

using Subcommand = int (*)(const std::vector<std::string>&, std::ostream&, std::ostream&);

inline Outcome outcomeOf(Subcommand command, const std::vector<std::string>& args) {
  std::ostringstream out, err;
  int status = command(args, out, err);
  return {status, out.str(), err.str()};
}

}  // namespace qf::cli
