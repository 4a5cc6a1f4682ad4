#pragma once
// How a failed file operation reads to the page: the two kinds it acts on by
// name, anything else in the system's own words, always with the path.
#include <stdexcept>
#include <string>

namespace qf::host {

// Thrown by the file commands; the bridge answers its text as the error.
struct FileError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The system's description of errno `err`, ending with its number:
// "Is a directory (os error 21)".
std::string systemErrorText(int err);

// "NotFoundError: " + path, "NotAllowedError: " + path, or the system's
// description of `err`, ": " and the path.
std::string fileErrorText(int err, const std::string& path);

[[noreturn]] void failFile(int err, const std::string& path);

}  // namespace qf::host
