/*
 * Reduces a stat record to a millisecond time and a stamp: 5 bytes changed at 1700000000.25
 * seconds give "5-1700000000250".
 */
#include "host/commands/file_state.h"

namespace qf::host {

std::int64_t mtimeMs(const struct stat& st) {
  if (st.st_mtim.tv_sec < 0) return 0;
  return static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
}

std::string stampOf(const struct stat& st) {
  return std::to_string(static_cast<std::uint64_t>(st.st_size)) + "-" + std::to_string(mtimeMs(st));
}

}  // namespace qf::host
