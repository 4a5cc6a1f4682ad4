#pragma once
// A name taken from a file (a manifest's photo file, a kept photo's name)
// that must stay inside the folder it is looked up in.
#include <string_view>

namespace qf::files {

// True for a single, non-empty name: no "/" or "\", no NUL, not "." or "..".
bool isPlainName(std::string_view name);

}  // namespace qf::files
