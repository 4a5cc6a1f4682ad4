#pragma once
// Percent-encoded paths, as file URIs and the page's path headers carry them.
#include <string>
#include <string_view>

namespace qf::files {

// "%2F" is "/"; a "%" without two hex digits stays as written, "+" stays "+".
// The result is bytes: repair it (utf8_repair.h) before showing it as text.
std::string percentDecode(std::string_view s);

}  // namespace qf::files
