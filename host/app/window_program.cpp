#include "host/app/window_program.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace qf::host {

std::string windowProgram() {
  // Found from this program's own file, never from PATH or the environment,
  // so that nothing outside can choose what runs as the window.
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || self.empty()) return {};
  return (self.parent_path() / "../libexec/quirefold/quirefold-window").lexically_normal().string();
}

int startWindowProgram(char** argv) {
  const std::string program = windowProgram();
  if (program.empty()) {
    std::fprintf(stderr, "quirefold: cannot find the window program: this program's own file is unknown\n");
    return 127;
  }
  execv(program.c_str(), argv);
  const int err = errno;
  std::fprintf(stderr, "quirefold: cannot start the window program %s: %s\n", program.c_str(), std::strerror(err));
  return 127;
}

}  // namespace qf::host
