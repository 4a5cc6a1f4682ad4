#pragma once
// Starting the program again once this one is done with the window.
#include <string>
#include <vector>

namespace qf::host {

// Starts this program's file anew with `argv0` and `args`, in the
// environment as the user gave it. False when the system refused.
bool startAgain(const std::string& argv0, const std::vector<std::string>& args);

// The program file to start: this process's own, or the file now at its
// path when an update has replaced it meanwhile.
std::string programFile();

}  // namespace qf::host
