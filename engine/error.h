#pragma once
#include <stdexcept>
#include <string>

namespace qf {

// The one error the engine throws: its message is the reason shown to the
// user, after the caller's fixed opening ("Could not open project: " …).
class Error : public std::runtime_error {
 public:
  explicit Error(const std::string& reason) : std::runtime_error(reason) {}
};

}  // namespace qf
