/*
 * Reads a file into a byte vector or a string through one shared template. The size from fstat
 * only reserves memory; the loop runs until read answers 0 or the limit is reached. On failure the
 * buffer is left empty.
 */
#include "native/files/read_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace qf::files {
namespace {

template <typename Buffer>
int readInto(const std::string& path, Buffer& out, std::size_t limit) {
  out.clear();
  // O_NONBLOCK: a pipe under a photo's name must not hold the reader until
  // someone writes into it. Regular files do not notice.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return errno;
  struct stat st {};
  int err = fstat(fd, &st) != 0 ? errno : S_ISDIR(st.st_mode) ? EISDIR : 0;
  if (!err && S_ISREG(st.st_mode) && st.st_size > 0)
    out.reserve(std::min<std::size_t>(static_cast<std::size_t>(st.st_size), limit));
  while (!err && out.size() < limit) {
    const std::size_t at = out.size();
    // Grows by the spare capacity or 64 KiB, whichever is more, but not past the limit. After a
    // full first read, another is still needed to see the end.
    out.resize(at + std::min<std::size_t>(limit - at, std::max<std::size_t>(out.capacity() - at, 1 << 16)));
    const ssize_t n = read(fd, out.data() + at, out.size() - at);
    if (n < 0) {
      // Drops the bytes that were sized but not filled; after EINTR the loop tries again from the
      // same place.
      out.resize(at);
      if (errno != EINTR) err = errno;
      continue;
    }
    out.resize(at + static_cast<std::size_t>(n));
    if (n == 0) break;
  }
  close(fd);
  if (err) out.clear();
  return err;
}

}  // namespace

int readFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::size_t limit) {
  return readInto(path, bytes, limit);
}

int readFileText(const std::string& path, std::string& text, std::size_t limit) { return readInto(path, text, limit); }

}  // namespace qf::files
