#pragma once
// The file name a .zine copy is offered under.
#include <string>
#include <string_view>

namespace qf::library {

// The zine's name ("Untitled zine" in the interface language when empty)
// with each of \ / : * ? " < > | as an underscore, and ".zine".
std::string zineFileName(std::string_view name);

}  // namespace qf::library
