#include "host/commands/file_state.h"

#include <glib.h>

namespace qf::host {

std::int64_t mtimeMs(const struct stat& st) {
  if (st.st_mtim.tv_sec < 0) return 0;
  return static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
}

std::string stampOf(const struct stat& st) {
  return std::to_string(static_cast<std::uint64_t>(st.st_size)) + "-" + std::to_string(mtimeMs(st));
}

std::string lossyUtf8(std::string_view bytes) {
  if (g_utf8_validate(bytes.data(), static_cast<gssize>(bytes.size()), nullptr)) return std::string(bytes);
  gchar* valid = g_utf8_make_valid(bytes.data(), static_cast<gssize>(bytes.size()));
  std::string out = valid;
  g_free(valid);
  return out;
}

}  // namespace qf::host
