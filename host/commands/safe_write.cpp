#include "host/commands/safe_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "host/commands/file_error.h"
#include "host/commands/file_state.h"
#include "host/commands/make_folders.h"

namespace qf::host {
namespace {

bool printableAscii(const std::string& s) {
  for (unsigned char c : s) {
    if ((c < 0x20 || c > 0x7e) && c != '\t') return false;
  }
  return true;
}

// A rename is only lasting once the folder that holds the name is on disk too.
void flushFolder(const std::filesystem::path& dir) {
  int fd = open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  (void)fsync(fd);
  close(fd);
}

}  // namespace

std::filesystem::path tempPathFor(const std::filesystem::path& target) {
  std::string name = target.filename().string();
  if (name.empty() || name == "." || name == "..") name = "file";
  return target.parent_path() / ("." + name + ".qz-tmp");
}

int writeAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return 0;
}

void replaceFile(const std::string& target, const FillFile& fill, const ReplaceOptions& options) {
  const std::string& report = options.reportPath.empty() ? target : options.reportPath;
  const std::filesystem::path path(target);
  const std::filesystem::path temp = tempPathFor(path);

  // Not reported here: opening the temporary file says what went wrong.
  if (!path.parent_path().empty()) (void)makeFolders(path.parent_path());

  // O_NOFOLLOW: a link planted at the temporary name must not redirect the bytes.
  int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (fd < 0) failFile(errno, report);
  int err = 0;
  if (options.mode && fchmod(fd, *options.mode) != 0) err = errno;
  if (!err) err = fill(fd);
  if (!err) (void)fsync(fd);  // a disk that cannot flush still gets the rename
  if (close(fd) != 0 && !err) err = errno;
  if (err) {
    unlink(temp.c_str());
    failFile(err, report);
  }

  if (options.expectedStamp) {
    struct stat st{};
    if (stat(target.c_str(), &st) != 0 || !printableAscii(*options.expectedStamp) ||
        *options.expectedStamp != stampOf(st)) {
      unlink(temp.c_str());
      throw FileError("QZ_FILE_CHANGED");
    }
  }

  if (rename(temp.c_str(), target.c_str()) != 0) {
    err = errno;
    unlink(temp.c_str());
    failFile(err, report);
  }
  flushFolder(path.parent_path());
}

}  // namespace qf::host
