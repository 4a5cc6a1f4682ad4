#pragma once
// The per-launch secret of `quirefold serve`.
#include <string>
#include <string_view>

namespace qf::host {

// Compares without an early exit, so the time taken tells nothing about how
// much of a guess was right.
bool sameToken(std::string_view a, std::string_view b);

}  // namespace qf::host
