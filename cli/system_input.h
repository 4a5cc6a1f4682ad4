#pragma once
// What the engine takes from outside and the command line supplies itself:
// the system clock and random characters (the page gives its own).
#include <string>

namespace qf::cli {

// Milliseconds since 1970 by the system clock.
long long nowMs();
// `count` random base-36 characters from std::random_device.
std::string randomChars(int count);

}  // namespace qf::cli
