#include "native/files/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <random>

namespace qf::files {
namespace {

constexpr std::string_view tempEnding = ".qz-tmp";

// A name no other writer picks at the same moment: ".<name>.<random>.qz-tmp",
// the target's name cut so the whole stays within the system's 255 bytes.
std::string tempPath(const std::filesystem::path& target, std::mt19937_64& draw) {
  std::string name = target.filename().string();
  if (name.empty() || name == "." || name == "..") name = "file";
  if (name.size() > 200) name.resize(200);
  static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::string tag(8, '0');
  for (char& c : tag) c = digits[draw() % 36];
  return (target.parent_path() / ("." + name + "." + tag + std::string(tempEnding))).string();
}

// Filesystems that cannot flush say so with these; anything else is a
// real failure to get the bytes onto the disk.
bool cannotSync(int err) { return err == EINVAL || err == ENOTSUP || err == EROFS; }

// Removes the temporary file unless the rename took it.
class TempFile {
 public:
  explicit TempFile(std::string path) : path_(std::move(path)) {}
  ~TempFile() {
    if (!path_.empty()) unlink(path_.c_str());
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  const std::string& path() const { return path_; }
  void renamed() { path_.clear(); }

 private:
  std::string path_;
};

}  // namespace

// A folder we may write in but not read cannot be opened to flush; the
// rename has happened all the same.
int syncFolder(const std::string& dir) {
  const int fd = open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return 0;
  const int err = fsync(fd) != 0 && !cannotSync(errno) ? errno : 0;
  close(fd);
  return err;
}

int writeAll(int fd, const void* data, std::size_t size) {
  const char* at = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = write(fd, at, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    at += n;
    size -= static_cast<std::size_t>(n);
  }
  return 0;
}

int replaceFile(const std::string& target, const FillFile& fill, const ReplaceOptions& options) {
  const std::filesystem::path path(target);
  std::mt19937_64 draw(std::random_device{}());
  // O_EXCL with O_NOFOLLOW: neither a link planted at the temporary name nor
  // another writer's temporary file can receive these bytes.
  int fd = -1;
  std::string temp;
  for (int attempt = 0; fd < 0 && attempt < 16; ++attempt) {
    temp = tempPath(path, draw);
    fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0 && errno != EEXIST) return errno;
  }
  if (fd < 0) return EEXIST;
  TempFile guard(temp);

  int err = 0;
  if (options.mode && fchmod(fd, *options.mode) != 0) err = errno;
  if (!err) {
    try {
      err = fill(fd);
    } catch (...) {
      close(fd);
      throw;
    }
  }
  if (!err && options.flush && fsync(fd) != 0 && !cannotSync(errno)) err = errno;
  if (close(fd) != 0 && !err) err = errno;
  if (err) return err;

  if (options.beforeRename) options.beforeRename();
  if (rename(temp.c_str(), target.c_str()) != 0) return errno;
  guard.renamed();
  return options.flush ? syncFolder(path.parent_path().string()) : 0;
}

int replaceFile(const std::string& target, std::span<const std::uint8_t> bytes, const ReplaceOptions& options) {
  return replaceFile(
      target, [bytes](int fd) { return writeAll(fd, bytes.data(), bytes.size()); }, options);
}

int replaceFile(const std::string& target, std::string_view text, const ReplaceOptions& options) {
  return replaceFile(
      target, [text](int fd) { return writeAll(fd, text.data(), text.size()); }, options);
}

}  // namespace qf::files
