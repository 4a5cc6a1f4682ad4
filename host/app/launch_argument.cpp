/*
 * Tests the path's form first and the disk second; the error_code overloads turn filesystem
 * failures into returning the path untouched.
 */
#include "host/app/launch_argument.h"

#include <filesystem>
#include <system_error>

namespace qf::host {

std::string asLaunchArgument(const std::string& path) {
  if (path.empty() || path[0] == '/') return path;
  std::error_code error;
  if (!std::filesystem::exists(path, error)) return path;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  return error ? path : absolute.string();
}

}  // namespace qf::host
