#include "host/commands/share_folder.h"

#include <glib.h>

#include <stdexcept>
#include <system_error>

#include "native/files/replace_file.h"
#include "native/files/system_reason.h"

namespace qf::host {

namespace fs = std::filesystem;

fs::path shareFolder() {
  const char* runtime = g_getenv("XDG_RUNTIME_DIR");
  if (runtime && *runtime && g_path_is_absolute(runtime)) return fs::path(runtime) / "quirefold-share";
  return fs::path(g_get_user_cache_dir()) / "quirefold-share";
}

std::string shareFileName(std::string_view name) {
  std::string out;
  for (char c : name) out += std::string_view("/\\:*?\"<>|").find(c) == std::string_view::npos ? c : '_';
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
  while (!out.empty() && blank(out.back())) out.pop_back();
  size_t start = 0;
  while (start < out.size() && blank(out[start])) ++start;
  out.erase(0, start);
  // "." and ".." would name the folder or its parent, not a file in it.
  if (out.find_first_not_of('.') == std::string::npos) return "zine.pdf";
  return out;
}

fs::path writeShared(const fs::path& folder, std::string_view name, std::string_view bytes) {
  std::error_code ec;
  // Whatever is left is the previous share's: it goes (a failure is no
  // reason not to share this one).
  fs::remove_all(folder, ec);
  fs::create_directories(folder, ec);
  if (ec) throw std::runtime_error(ec.message() + ": " + folder.string());
  fs::permissions(folder, fs::perms::owner_all, ec);
  const fs::path file = folder / shareFileName(name);
  if (int failure = files::replaceFile(file.string(), bytes))
    throw std::runtime_error(files::systemReason(failure) + ": " + file.string());
  return file;
}

}  // namespace qf::host
