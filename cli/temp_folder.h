#pragma once
// A fresh folder under the system's temporary folder, removed with everything
// in it: where a .zine file is unpacked while a command changes it.
#include <stdlib.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/error.h"
#include "native/files/system_reason.h"

namespace qf::cli {

struct TempFolder {
  std::filesystem::path path;
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quirefold-add-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw Error(files::systemReason(errno) + ": " + pattern);
    path = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
};

}  // namespace qf::cli
