#pragma once
// For the command-line tests: one subcommand run with its printed text
// caught, the way a shell would see it.
#include <cstdio>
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

// What a shell command printed; empty when it could not run.
inline std::string shell(const std::string& command) {
  std::string text;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) text.append(buf, n);
    pclose(p);
  }
  return text;
}

}  // namespace qf::cli
