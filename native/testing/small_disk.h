#pragma once
// For tests: a folder on a tiny file system of its own, so that writing into
// it runs out of room with the system's own "No space left on device". The
// file system is mounted in a mount namespace private to the test process
// (as root, or inside a user namespace where the system allows one), so it
// vanishes with the process and nobody else sees it.
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <string>

namespace qf::testing {

class SmallDisk {
 public:
  explicit SmallDisk(std::size_t bytes) {
    char dir[] = "/tmp/qf-small-disk-XXXXXX";
    if (!mkdtemp(dir)) return;
    made_ = dir;
    if (!privateMounts()) return;
    const std::string options = "size=" + std::to_string(bytes);
    if (mount("tmpfs", dir, "tmpfs", 0, options.c_str()) == 0) path_ = dir;
  }
  ~SmallDisk() {
    if (!path_.empty()) umount2(path_.c_str(), MNT_DETACH);
    if (!made_.empty()) rmdir(made_.c_str());
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  // Empty when this machine lets the test mount nothing; the test skips then.
  const std::string& path() const { return path_; }

  // Takes up the room left but `leave` bytes (give whole blocks of 4096)
  // with a file of its own, so the next write runs out where the test wants.
  void fill(std::size_t leave = 0) {
    const std::string filler = path_ + "/.filler";
    const int fd = open(filler.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return;
    const std::string block(4096, 'f');
    struct statvfs vfs{};
    while (statvfs(path_.c_str(), &vfs) == 0 && vfs.f_bavail * vfs.f_bsize > leave &&
           write(fd, block.data(), std::min<std::size_t>(block.size(), vfs.f_bavail * vfs.f_bsize - leave)) > 0) {
    }
    close(fd);
  }

  // From now on every write fails with the system's "Read-only file system";
  // false when the file system could not be made so.
  bool makeReadOnly() const {
    return !path_.empty() && mount(nullptr, path_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
  }

 private:
  static bool writeText(const char* file, const std::string& text) {
    const int fd = open(file, O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    close(fd);
    return ok;
  }

  static bool privateMounts() {
    if (unshare(CLONE_NEWNS) != 0) {
      const uid_t uid = getuid();
      const gid_t gid = getgid();
      if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
      writeText("/proc/self/setgroups", "deny");
      if (!writeText("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
          !writeText("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
        return false;
    }
    return mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
  }

  std::string made_, path_;
};

}  // namespace qf::testing
