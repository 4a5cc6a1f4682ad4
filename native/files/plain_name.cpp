/*
 * Checks a name by its characters alone, without touching the file system.
 */
#include "native/files/plain_name.h"

namespace qf::files {

bool isPlainName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

}  // namespace qf::files
