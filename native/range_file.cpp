/*
 * Opens a file once, notes its size and returns a function that reads ranges of it. Copies of the
 * function share the descriptor, and the last one to go closes it. Reads use pread, which leaves
 * no file position behind, so their order does not matter.
 */
#include "native/range_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "engine/error.h"
#include "native/files/system_reason.h"

namespace qf::native {

namespace {

struct OpenFile {
  int fd = -1;
  ~OpenFile() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

output::RangeSource rangeFile(const std::string& path) {
  // Owns the descriptor from the start, so the throws below close it too.
  auto file = std::make_shared<OpenFile>();
  file->fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (file->fd < 0) throw Error(files::systemReason(errno) + ": " + path);
  struct stat st;
  if (::fstat(file->fd, &st) != 0) throw Error(files::systemReason(errno) + ": " + path);
  // Opening a directory for reading succeeds, so it has to be refused separately.
  if (S_ISDIR(st.st_mode)) throw Error(files::systemReason(EISDIR) + ": " + path);
  const auto size = static_cast<std::uint64_t>(st.st_size);
  return {size, [file, path, size](std::uint64_t offset, std::size_t length) {
            std::vector<std::uint8_t> bytes;
            if (offset >= size) return bytes;
            // Subtracting avoids an overflow in offset + length. With a size of 100, 50 bytes from
            // offset 90 become 10.
            if (length > size - offset) length = static_cast<std::size_t>(size - offset);
            bytes.resize(length);
            std::size_t done = 0;
            while (done < length) {
              const ssize_t n = ::pread(file->fd, bytes.data() + done, length - done, static_cast<off_t>(offset + done));
              if (n < 0 && errno == EINTR) continue;
              if (n < 0) throw Error(files::systemReason(errno) + ": " + path);
              if (n == 0) break;  // the file shrank while being read
              done += static_cast<std::size_t>(n);
            }
            bytes.resize(done);
            return bytes;
          }};
}

}  // namespace qf::native
