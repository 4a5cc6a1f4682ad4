#pragma once
#include <string_view>

namespace qf::host {

// "error while building Quirefold: REASON" on stderr.
void reportStartupError(std::string_view reason);

}  // namespace qf::host
