// `quirefold serve` as its own process, where what matters is what the
// process holds: descriptors under a low limit, memory for large bodies and
// files, the listening backlog.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <glib.h>
#include <nlohmann/json.hpp>

#include "host/testing/loopback.h"

namespace qf::host {
namespace {

namespace fs = std::filesystem;

class ServeProcess : public ::testing::Test {
 protected:
  void SetUp() override {
    gchar* dir = g_dir_make_tmp("qf-serve-XXXXXX", nullptr);
    ASSERT_NE(dir, nullptr);
    base = dir;
    g_free(dir);
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      rlimit limit{256, 256};
      setrlimit(RLIMIT_NOFILE, &limit);
      dup2(out[1], 1);
      close(out[0]);
      const std::string store = (base / "store").string();
      execl(QF_PROGRAM, QF_PROGRAM, "serve", "--port", "0", "--quiet", "--store", store.c_str(), nullptr);
      _exit(127);
    }
    close(out[1]);
    std::string line;
    char c;
    while (read(out[0], &c, 1) == 1 && c != '\n') line += c;
    close(out[0]);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(line, m, std::regex(R"(127\.0\.0\.1:(\d+)/\?t=([0-9a-f]+))"))) << line;
    port = std::stoi(m[1]);
    token = m[2];
  }

  void TearDown() override {
    if (pid > 0) {
      kill(pid, SIGCONT);
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
    std::error_code ec;
    fs::remove_all(base, ec);
  }

  int descriptors() const {
    int n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd")) ++n;
    return n;
  }

  // The most memory the server has held so far, in MiB.
  long peakMiB() const {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
      if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6)) / 1024;
    }
    return -1;
  }

  std::string head(const std::string& command, const std::string& extra, std::size_t length) const {
    return "POST /qz/" + command + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) + "\r\n" + extra +
           "Content-Length: " + std::to_string(length) + "\r\n\r\n";
  }

  static bool sendAll(int fd, const std::string& bytes) {
    for (std::size_t sent = 0; sent < bytes.size();) {
      ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      sent += static_cast<size_t>(n);
    }
    return true;
  }

  // Sends `request` and reads the whole answer, until the server closes.
  static std::string exchange(int fd, const std::string& request) {
    if (!sendAll(fd, request)) return {};
    std::string reply;
    char buf[65536];
    for (ssize_t n; (n = recv(fd, buf, sizeof buf, 0)) > 0;) reply.append(buf, static_cast<size_t>(n));
    return reply;
  }

  std::string exchange(const std::string& request) const {
    int fd = connectTo(port);
    if (fd < 0) return {};
    std::string reply = exchange(fd, request);
    close(fd);
    return reply;
  }

  fs::path base;
  pid_t pid = -1;
  int port = 0;
  std::string token;
};

bool answered(const std::string& reply, int status) {
  return reply.rfind("HTTP/1.1 " + std::to_string(status) + " ", 0) == 0;
}

TEST_F(ServeProcess, ClosedConnectionsGiveTheirDescriptorsBackUnderALowLimit) {
  const int before = descriptors();
  const std::string auth = "x-qz-token: " + token + "\r\n";
  // More requests than the limit allows descriptors, refused and served,
  // each on a connection the client closes once it has its answer.
  for (int i = 0; i < 300; ++i) {
    const bool withToken = i % 3 == 0;
    const std::string reply = exchange(head("qz_pending", withToken ? auth : "", 0));
    ASSERT_TRUE(answered(reply, withToken ? 200 : 403)) << "request " << i << ": " << reply;
  }
  EXPECT_TRUE(answered(exchange(head("qz_pending", auth, 0)), 200));
  // Closing is the server's last step after each answer.
  const gint64 until = g_get_monotonic_time() + 5 * G_USEC_PER_SEC;
  while (descriptors() > before + 2 && g_get_monotonic_time() < until) g_usleep(10000);
  EXPECT_LE(descriptors(), before + 2);
}

TEST_F(ServeProcess, ABurstOfParallelRequestsIsQueuedNotReset) {
  // While the server is stopped, every connection can only wait in its
  // listening queue: all 200 must fit there.
  kill(pid, SIGSTOP);
  std::vector<int> fds;
  for (int i = 0; i < 200; ++i) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    fds.push_back(fd);
  }
  int connected = 0;
  for (int fd : fds) {
    pollfd p{fd, POLLOUT, 0};
    int err = 0;
    socklen_t len = sizeof err;
    if (poll(&p, 1, 2000) == 1 && getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) == 0 && err == 0) ++connected;
  }
  EXPECT_EQ(connected, 200);
  kill(pid, SIGCONT);
  std::atomic<int> ok{0};
  std::vector<std::thread> clients;
  for (int fd : fds) {
    clients.emplace_back([&, fd] {
      fcntl(fd, F_SETFL, 0);
      timeval tv{20, 0};
      setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
      if (answered(exchange(fd, head("qz_pending", "x-qz-token: " + token + "\r\n", 0)), 200)) ++ok;
      close(fd);
    });
  }
  for (auto& t : clients) t.join();
  EXPECT_EQ(ok.load(), 200);
}

TEST_F(ServeProcess, LargeBodiesAndFilesAreNeverHeldWhole) {
  constexpr std::size_t kBig = std::size_t(256) << 20;
  const std::string chunk(1 << 20, 'z');
  const std::string auth = "x-qz-token: " + token + "\r\n";

  // Refused on its headers: the answer comes while the body is still being sent.
  {
    int fd = connectTo(port);
    const std::string h = head("qz_write", "x-path: " + (base / "refused").string() + "\r\n", kBig);
    sendAll(fd, h);
    EXPECT_TRUE(answered(exchange(fd, chunk), 403));
    close(fd);
    EXPECT_FALSE(fs::exists(base / "refused"));
  }

  // Written through to the disk as it arrives.
  {
    int fd = connectTo(port);
    const std::string h = head("qz_write", auth + "x-path: " + (base / "big.bin").string() + "\r\n", kBig);
    sendAll(fd, h);
    for (std::size_t sent = 0; sent + chunk.size() < kBig; sent += chunk.size())
      ASSERT_TRUE(sendAll(fd, chunk)) << "after " << sent << " bytes: " << g_strerror(errno);
    EXPECT_TRUE(answered(exchange(fd, chunk), 200));
    close(fd);
    EXPECT_EQ(fs::file_size(base / "big.bin"), kBig);
  }

  // Read back in pieces, while another request is answered at once.
  {
    fs::resize_file(base / "big.bin", 2 * kBig);
    const std::string args = nlohmann::json{{"path", (base / "big.bin").string()}}.dump();
    int fd = connectTo(port);
    const std::string request = head("qz_read", auth, args.size()) + args;
    sendAll(fd, request);
    char buf[65536];
    std::string first;
    while (first.find("\r\n\r\n") == std::string::npos) {
      const ssize_t n = recv(fd, buf, sizeof buf, 0);
      ASSERT_GT(n, 0);
      first.append(buf, static_cast<size_t>(n));
    }
    EXPECT_TRUE(answered(exchange(head("qz_pending", auth, 0)), 200)) << "while the read is under way";
    std::size_t got = first.size() - (first.find("\r\n\r\n") + 4);
    for (ssize_t n; (n = recv(fd, buf, sizeof buf, 0)) > 0;) got += static_cast<size_t>(n);
    close(fd);
    EXPECT_EQ(got, 2 * kBig);
  }
  // The page, the table and a few pieces in flight; never the file.
  EXPECT_LT(peakMiB(), 160);
}

}  // namespace
}  // namespace qf::host
