#pragma once
// How a path to open is handed to GApplication, which reads every argument
// that starts like "word:" as an address: "Trip: Paris.zine" in the current
// folder would otherwise become the address "Trip: Paris.zine" and be
// dropped, never opened.
#include <string>

namespace qf::host {

// An existing file named relative to the current folder becomes its absolute
// path; anything else (absolute paths, file:// and other addresses, names
// that are not there) is handed on unchanged.
std::string asLaunchArgument(const std::string& path);

}  // namespace qf::host
