/*
 * Looks an errno's text up in the C++ system error category.
 */
#include "native/files/system_reason.h"

#include <system_error>

namespace qf::files {

std::string systemReason(int err) { return std::system_category().message(err); }

}  // namespace qf::files
