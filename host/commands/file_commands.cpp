#include "host/commands/file_commands.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <mutex>
#include <optional>

#include <glib.h>

#include "host/commands/file_error.h"
#include "host/commands/file_state.h"
#include "host/commands/make_folders.h"
#include "host/commands/reveal.h"
#include "host/commands/safe_write.h"
#include "host/commands/zine_store.h"
#include "native/files/percent_decode.h"
#include "native/files/utf8_repair.h"

namespace qf::host {
namespace {

// Far beyond any zine; a body this size is refused before it is read.
constexpr std::uint64_t kWriteLimit = std::uint64_t(64) << 30;

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  int release() {
    int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_;
};

// The system ends a path at its first NUL, so "important.txt\0.zine" would
// pass the rules for zine files and then act on "important.txt". Every other
// byte is an ordinary name byte to the file system. The refusal shows each
// NUL as the symbol for one, since an error text ends at a NUL.
std::string checkedPath(std::string path) {
  if (path.find('\0') == std::string::npos) return path;
  std::string shown;
  for (char c : path) shown += c ? std::string(1, c) : "\u2400";
  failFile(EACCES, shown);
}

std::string pathArg(const Request& r, const char* name = "path") {
  return checkedPath(r.args.at(name).get<std::string>());
}

// The bridge only knows integers; a byte offset must also not be negative.
std::optional<std::uint64_t> offsetArg(const Request& r, const char* name) {
  auto it = r.args.find(name);
  if (it == r.args.end() || it->is_null()) return std::nullopt;
  const bool negative = it->is_number_float() ? it->get<double>() < 0
                                              : !it->is_number_unsigned() && it->get<std::int64_t>() < 0;
  if (negative) {
    throw FileError(r.name + ": argument " + name + " must be an unsigned integer");
  }
  return it->get<std::uint64_t>();
}

// Header values reach us as the transport gave them: the page percent-encodes
// everything outside printable ASCII, so anything else is not its path.
bool printableAscii(const std::string& s) {
  for (unsigned char c : s) {
    if ((c < 0x20 || c > 0x7e) && c != '\t') return false;
  }
  return true;
}

nlohmann::json statJson(const struct stat& st) {
  return {{"size", static_cast<std::uint64_t>(st.st_size)}, {"mtime", mtimeMs(st)}, {"dir", S_ISDIR(st.st_mode)}};
}

Response readRange(const Request& r) {
  const std::string path = pathArg(r);
  const auto start = offsetArg(r, "start");
  const auto end = offsetArg(r, "end");
  // O_NONBLOCK: a pipe must not hold up the main thread until someone writes
  // into it; it reads as empty. Regular files do not notice.
  Fd fd(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (fd.get() < 0) failFile(errno, path);
  struct stat st{};
  if (fstat(fd.get(), &st) != 0) failFile(errno, path);
  if (S_ISDIR(st.st_mode)) failFile(EISDIR, path);
  const std::uint64_t size = static_cast<std::uint64_t>(st.st_size);
  const std::uint64_t e = end ? *end : size;
  const std::uint64_t s = start ? std::min(*start, size) : 0;
  const std::uint64_t n = e < s ? 0 : std::min(e, size) - s;
  // The transport sends the range from the disk as it goes; nothing of it
  // is read here.
  auto range = std::make_shared<FileRange>(fd.release(), s, n);
  return Response::range(std::move(range));
}

// Writes take turns, whole, as they did when each one ran to its end on the
// main loop: two writes to one file never check its stamp and rename at once.
std::mutex writing;

Response writeWhole(const Request& r) {
  // Whatever ends this call early, the body is not waited for any more.
  struct Abandon {
    BodyPipe& pipe;
    ~Abandon() { pipe.abandon(); }
  } abandon{*r.stream};
  auto header = r.headers.find("x-path");
  if (header == r.headers.end() || !printableAscii(header->second)) throw FileError("missing path");
  const std::string target = files::repairUtf8(checkedPath(files::percentDecode(header->second)));
  // Every call stands alone: a relative path would land wherever the host
  // happened to be started.
  if (target.empty() || target[0] != '/') throw FileError("missing path");
  if (g_ascii_strncasecmp(r.bodyType.c_str(), "application/json", 16) == 0) throw FileError("expected raw bytes");
  ReplaceOptions options;
  if (auto stamp = r.headers.find("x-expected-stamp"); stamp != r.headers.end()) options.expectedStamp = stamp->second;
  std::lock_guard lock(writing);
  replaceFile(
      target,
      [&r](int fd) {
        std::string buf(1 << 16, '\0');
        for (;;) {
          const ssize_t n = r.stream->read(buf.data(), buf.size());
          if (n < 0) return ECONNABORTED;  // the page went away before the end
          if (n == 0) return 0;
          if (int err = files::writeAll(fd, buf.data(), static_cast<size_t>(n))) return err;
        }
      },
      options);
  return Response::value(nullptr);
}

Response statPath(const Request& r) {
  const std::string path = pathArg(r);
  struct stat st{};
  if (stat(path.c_str(), &st) != 0) failFile(errno, path);
  return Response::value(statJson(st));
}

Response listFolder(const Request& r) {
  const std::string path = pathArg(r);
  DIR* dir = opendir(path.c_str());
  if (!dir) failFile(errno, path);
  nlohmann::json list = nlohmann::json::array();
  while (dirent* entry = readdir(dir)) {
    if (entry->d_name[0] == '.') continue;  // also "." and ".."
    // The entry itself: a link to a folder is not a folder here.
    struct stat st{};
    if (fstatat(dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    nlohmann::json item = statJson(st);
    item["name"] = files::repairUtf8(entry->d_name);
    list.push_back(std::move(item));
  }
  closedir(dir);
  return Response::value(std::move(list));
}

Response makeFolder(const Request& r) {
  const std::string path = pathArg(r);
  if (int err = makeFolders(path)) failFile(err, path);
  return Response::value(nullptr);
}

Response movePath(const Request& r) {
  const std::string from = pathArg(r, "from"), to = pathArg(r, "to");
  struct stat st{};
  if (stat(to.c_str(), &st) == 0) throw FileError(to + " already exists");
  if (rename(from.c_str(), to.c_str()) != 0) failFile(errno, from);
  return Response::value(nullptr);
}

// Through a temporary file like every write, so a copy that fails half way
// leaves whatever was at `to` whole.
Response copyFile(const Request& r) {
  const std::string from = pathArg(r, "from"), to = pathArg(r, "to");
  Fd src(open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (src.get() < 0) failFile(errno, from);
  struct stat st{};
  if (fstat(src.get(), &st) != 0) failFile(errno, from);
  if (!S_ISREG(st.st_mode)) failFile(S_ISDIR(st.st_mode) ? EISDIR : EINVAL, from);
  // A copy onto itself already holds what it should.
  struct stat dst{};
  if (stat(to.c_str(), &dst) == 0 && dst.st_dev == st.st_dev && dst.st_ino == st.st_ino) {
    return Response::value(nullptr);
  }

  ReplaceOptions options;
  options.mode = st.st_mode & 07777;
  options.reportPath = from;
  replaceFile(
      to,
      [&src](int out) {
        std::string buf(1 << 20, '\0');
        for (;;) {
          ssize_t n = read(src.get(), buf.data(), buf.size());
          if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
          }
          if (n == 0) return 0;
          if (int err = files::writeAll(out, buf.data(), static_cast<size_t>(n))) return err;
        }
      },
      options);
  return Response::value(nullptr);
}

bool endsWithNoCase(const std::string& s, const std::string& suffix) {
  return s.size() >= suffix.size() &&
         g_ascii_strncasecmp(s.c_str() + s.size() - suffix.size(), suffix.c_str(), suffix.size()) == 0;
}

Response removeZineFile(const Request& r) {
  const std::string path = pathArg(r);
  if (!endsWithNoCase(path, ".zine") && !endsWithNoCase(path, ".zine.json")) throw FileError(path + " is not a zine");
  if (unlink(path.c_str()) != 0) failFile(errno, path);  // never a folder: unlink refuses those
  return Response::value(nullptr);
}

}  // namespace

void addFileCommands(Bridge& bridge, AppState& state) {
  bridge.add({"qz_read", Runs::Main,
              {{"path", ArgType::String}, {"start", ArgType::Integer, true}, {"end", ArgType::Integer, true}}, false,
              readRange});
  // x-path is checked by the command itself: a missing one is "missing path".
  Command write{"qz_write", Runs::Pool,
                {{"x-path", ArgType::String, true}, {"x-expected-stamp", ArgType::String, true}}, true, writeWhole};
  write.streamsBody = true;
  write.bodyLimit = kWriteLimit;
  bridge.add(std::move(write));
  bridge.add({"qz_stat", Runs::Main, {{"path", ArgType::String}}, false, statPath});
  bridge.add({"qz_list", Runs::Main, {{"path", ArgType::String}}, false, listFolder});
  bridge.add({"qz_mkdir", Runs::Main, {{"path", ArgType::String}}, false, makeFolder});
  bridge.add({"qz_move", Runs::Main, {{"from", ArgType::String}, {"to", ArgType::String}}, false, movePath});
  bridge.add({"qz_copy", Runs::Main, {{"from", ArgType::String}, {"to", ArgType::String}}, false, copyFile});
  bridge.add({"qz_remove", Runs::Main, {{"path", ArgType::String}}, false, removeZineFile});
  bridge.add({"qz_reveal", Runs::Main, {{"path", ArgType::String}}, false, [](const Request& r) {
                if (std::string error = revealItem(pathArg(r)); !error.empty()) throw FileError(error);
                return Response::value(nullptr);
              }});
  bridge.add({"qz_store_dir", Runs::Main, {}, false,
              [&state](const Request&) { return Response::value(files::repairUtf8(storeRoot(state).string())); }});
  bridge.add({"qz_store_rm", Runs::Main, {{"path", ArgType::String}}, false, [&state](const Request& r) {
                removeFromStore(state, pathArg(r));
                return Response::value(nullptr);
              }});
}

}  // namespace qf::host
