#pragma once
// The window and the loopback server run in a program of their own, so that
// the command line's tools never load GTK and WebKit: mapping and relocating
// those libraries alone costs every process tens of megabytes before main.
#include <string>

namespace qf::host {

// Where the window program lies, from the folder of the running program:
// ../libexec/quirefold/quirefold-window, as the build and an install lay it out.
// Empty when the running program's own file cannot be told.
std::string windowProgram();

// Replaces this process by the window program, handing it the same arguments
// (so it keeps this process's id). Returns only when that failed, having said why
// on the standard error; the answer is the exit status to end with.
int startWindowProgram(char** argv);

}  // namespace qf::host
