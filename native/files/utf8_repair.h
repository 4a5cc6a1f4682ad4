#pragma once
// Names from the file system are bytes; the page and the terminal get text.
#include <string>
#include <string_view>

namespace qf::files {

// `bytes` with each maximal ill-formed subsequence replaced by U+FFFD, the
// way browsers decode, so the page shows the name the file manager showed.
// Valid UTF-8 comes back unchanged.
std::string repairUtf8(std::string_view bytes);

}  // namespace qf::files
