/*
 * Turns an errno into the error text the page sees, with fixed names for missing and forbidden
 * paths and the system's message for others, and throws it as FileError.
 */
#include "host/commands/file_error.h"

#include <cerrno>
#include <system_error>

namespace qf::host {

std::string systemErrorText(int err) {
  return std::system_category().message(err) + " (os error " + std::to_string(err) + ")";
}

std::string fileErrorText(int err, const std::string& path) {
  if (err == ENOENT) return "NotFoundError: " + path;
  if (err == EACCES || err == EPERM) return "NotAllowedError: " + path;
  return systemErrorText(err) + ": " + path;
}

void failFile(int err, const std::string& path) { throw FileError(fileErrorText(err, path)); }

}  // namespace qf::host
