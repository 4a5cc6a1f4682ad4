#pragma once
// The system's own words for an errno, as people read them in messages:
// "No space left on device".
#include <string>

namespace qf::files {

std::string systemReason(int err);

}  // namespace qf::files
