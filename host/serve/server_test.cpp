/*
 * Runs a real server on a loopback port and checks its answers over plain sockets. The server
 * works on the main loop, which the test's own thread turns, so a Client on a second thread sends
 * each request and collects the raw bytes until turnUntil sees it finish; parse then makes a Reply
 * of them. Blocking the test's thread before the answer is there would stall both sides. ServeTest
 * gives each test a fresh server, port and token. Tests of refusals put a path in state.pending
 * first and expect it to be there still, which shows that no command ran.
 */
#include "host/serve/serve.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "host/assets/asset_table.h"
#include "host/assets/assets.h"
#include "host/commands/command_table.h"
#include "host/testing/loopback.h"
#include "host/testing/main_loop.h"

namespace qf::host {
namespace {

struct Reply {
  int status = 0;
  std::map<std::string, std::string> headers;  // lower-case names
  std::string body;
  std::string raw;
};

// Status stays 0 when the head is incomplete, for example after a failed connect, so the caller's
// check on the status fails and can print raw.
Reply parse(const std::string& raw) {
  Reply r;
  r.raw = raw;
  size_t end = raw.find("\r\n\r\n");
  if (end == std::string::npos || raw.size() < 12) return r;
  // "HTTP/1.1 " is nine characters, so "HTTP/1.1 403 Forbidden" gives 403.
  r.status = std::atoi(raw.c_str() + 9);
  size_t line = raw.find("\r\n") + 2;
  // The last header's line break is the one at end, so line then becomes end + 2 and the loop
  // stops. A head without headers starts at that value and is skipped.
  while (line < end) {
    size_t next = raw.find("\r\n", line);
    std::string h = raw.substr(line, next - line);
    size_t colon = h.find(':');
    std::string name = h.substr(0, colon);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Expects one space after the colon. Values of a repeated header are joined with nothing
    // between them, so a second Set-Cookie would break an exact comparison.
    r.headers[name] += h.substr(colon + 2);
    line = next + 2;
  }
  // Taken as it came; any chunk framing is left in.
  r.body = raw.substr(end + 4);
  return r;
}

// Reads on its own thread until `until` is seen in the bytes or the peer
// closes, while the test's thread keeps the main loop (the server) turning.
class Client {
 public:
  // The thread starts in the constructor's body, not in the initializer list: thread_ is declared
  // first, and the thread uses the members after it. With an empty until it reads to the close of
  // the connection.
  Client(int port, std::string request, std::string until = {}) {
    thread_ = std::thread([this, port, request = std::move(request), until = std::move(until)] {
      int fd = connectTo(port);
      if (fd >= 0) {
        (void)!send(fd, request.data(), request.size(), MSG_NOSIGNAL);
        char buf[65536];
        for (;;) {
          // Gives 0 when the server closes and -1 when connectTo's five-second receive timeout
          // runs out; both end the loop.
          ssize_t n = recv(fd, buf, sizeof buf, 0);
          if (n <= 0) break;
          {
            std::lock_guard lock(mutex_);
            raw_.append(buf, static_cast<size_t>(n));
            // Searches all the bytes so far, since one recv may end in the middle of the text.
            if (raw_.find(": connected") != std::string::npos) connected_ = true;
            // Ends the connection from this side, which an event stream needs because it stays
            // open.
            if (!until.empty() && raw_.find(until) != std::string::npos) break;
          }
        }
        close(fd);
      }
      // Set last, when raw_ is complete, and also after a failed connect, so that a waiting test
      // goes on at once.
      finished_ = true;
    });
  }
  // The thread writes to this object's members, and destroying a std::thread that is still
  // joinable would end the program.
  ~Client() {
    if (thread_.joinable()) thread_.join();
  }
  bool connected() const { return connected_; }
  bool finished() const { return finished_; }
  // Call it once finished() holds: the join would otherwise block the loop that the server needs
  // to answer. After the join nothing else touches raw_, so it is read without the lock.
  Reply reply() {
    if (thread_.joinable()) thread_.join();
    return parse(raw_);
  }

 private:
  std::thread thread_;
  std::mutex mutex_;
  std::string raw_;
  std::atomic<bool> connected_{false}, finished_{false};
};

class ServeTest : public ::testing::Test {
 protected:
  // Port 0 lets the system pick a free port, so host can only be built after start. Commands and
  // events are set up before the first request can come.
  void SetUp() override {
    addCommands(bridge, state);
    state.events = &server.events();
    std::string error;
    ASSERT_TRUE(server.start(0, error)) << error;
    ASSERT_GT(server.port(), 0);
    host = "127.0.0.1:" + std::to_string(server.port());
  }

  // Passes no stop text, so it depends on the "Connection: close" that request() writes: the
  // server's close is what ends the reading.
  Reply fetch(const std::string& request) {
    Client c(server.port(), request);
    EXPECT_TRUE(turnUntil([&] { return c.finished(); }));
    return c.reply();
  }

  // extra holds whole header lines, each with its own line break, because more headers follow it
  // directly. Pass withHost as false to leave Host out or to give another one in extra.
  std::string request(const std::string& method, const std::string& path, const std::string& extra = {},
                      const std::string& body = {}, bool withHost = true) {
    std::string r = method + " " + path + " HTTP/1.1\r\n";
    if (withHost) r += "Host: " + host + "\r\n";
    r += extra + "Connection: close\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    return r;
  }

  Bridge bridge;
  AppState state;
  // Declared after bridge and state, which it is built from, and so destroyed before them.
  Server server{bridge, state, newToken()};
  std::string host;
};

// Most cases differ in one point from a request that would be accepted. Commands take the token
// only from the x-qz-token header, while pages and events also go by the link's token or the
// cookie named for this port.
TEST_F(ServeTest, RefusesEveryRequestWithoutTheRightCredentials) {
  const std::string t = server.token();
  // As long as the real token, so that its length alone cannot give it away as wrong; the short
  // token is a case of its own.
  const std::string wrong(t.size(), '0');
  const std::string port = std::to_string(server.port());
  const std::string cookie = "qz_token_" + port;
  struct Case {
    std::string what, method, path, headers;
    bool withHost = true;
    int status = 403;
  };
  const Case cases[] = {
      {"no token", "POST", "/qz/qz_pending", ""},
      {"wrong token", "POST", "/qz/qz_pending", "x-qz-token: " + wrong + "\r\n"},
      {"short token", "POST", "/qz/qz_pending", "x-qz-token: " + t.substr(0, 10) + "\r\n"},
      {"cookie is not enough for commands", "POST", "/qz/qz_pending", "Cookie: " + cookie + "=" + t + "\r\n"},
      {"token in the query is not enough for commands", "POST", "/qz/qz_pending?t=" + t, ""},
      {"foreign host", "POST", "/qz/qz_pending", "Host: evil.example:" + port + "\r\nx-qz-token: " + t + "\r\n",
       false},
      {"other port", "POST", "/qz/qz_pending", "Host: 127.0.0.1:1\r\nx-qz-token: " + t + "\r\n", false},
      // libsoup itself refuses an HTTP/1.1 request without Host.
      {"no host", "POST", "/qz/qz_pending", "x-qz-token: " + t + "\r\n", false, 400},
      {"foreign origin", "POST", "/qz/qz_pending", "Origin: http://evil.example\r\nx-qz-token: " + t + "\r\n"},
      {"null origin", "POST", "/qz/qz_pending", "Origin: null\r\nx-qz-token: " + t + "\r\n"},
      {"page without token", "GET", "/", ""},
      {"page with wrong token", "GET", "/?t=" + wrong, ""},
      {"asset with wrong cookie", "GET", "/index.html", "Cookie: " + cookie + "=" + wrong + "\r\n"},
      {"events without cookie", "GET", "/qz/events", ""},
      {"the token in another port's cookie", "GET", "/index.html", "Cookie: qz_token_1=" + t + "\r\n"},
      {"the token in a cookie named for no port", "GET", "/index.html", "Cookie: qz_token=" + t + "\r\n"},
      {"page from a foreign origin", "GET", "/?t=" + t, "Origin: http://127.0.0.1:1\r\n"},
  };
  for (const Case& c : cases) {
    // Filled anew for each case, because take() at the end of the round empties the queue.
    state.pending.add({"/kept.zine"});
    Reply r = fetch(request(c.method, c.path, c.headers, "", c.withHost));
    EXPECT_EQ(r.status, c.status) << c.what << "\n" << r.raw;
    // The 400 comes from libsoup with its own body, so only the server's own refusals are
    // compared.
    if (c.status == 403) {
      EXPECT_EQ(r.body, "Forbidden") << c.what;
    }
    EXPECT_EQ(r.headers.count("set-cookie"), 0u) << c.what;
    // Nothing ran: the queue still holds the path.
    EXPECT_EQ(state.pending.take(), std::vector<std::string>{"/kept.zine"}) << c.what;
  }
}

TEST_F(ServeTest, RightTokenRunsCommands) {
  openPaths(state, {"/home/u/a.zine", "/home/u/b.zine"});
  const std::string auth = "x-qz-token: " + server.token() + "\r\n";
  // An Origin that matches the Host is accepted; the next request shows that none at all is
  // accepted too.
  Reply r = fetch(request("POST", "/qz/qz_pending", auth + "Origin: http://" + host + "\r\n"));
  EXPECT_EQ(r.status, 200) << r.raw;
  EXPECT_EQ(r.headers["content-type"], "application/json");
  EXPECT_EQ(nlohmann::json::parse(r.body), nlohmann::json({"/home/u/a.zine", "/home/u/b.zine"}));
  // The first call emptied the queue.
  EXPECT_EQ(fetch(request("POST", "/qz/qz_pending", auth)).body, "[]");

  Reply unknown = fetch(request("POST", "/qz/qz_nothing", auth, "{}"));
  EXPECT_EQ(unknown.status, 422);
  EXPECT_EQ(unknown.body, "Unknown command: qz_nothing");

  // localhost names the same server.
  Reply viaName = fetch(request("POST", "/qz/qz_pending",
                                "Host: localhost:" + std::to_string(server.port()) + "\r\n" + auth, "", false));
  EXPECT_EQ(viaName.status, 200) << viaName.raw;

  // The credentials are right in both requests, so it is the method that is refused.
  EXPECT_EQ(fetch(request("GET", "/qz/qz_pending", auth)).status, 405);
  EXPECT_EQ(fetch(request("PUT", "/", "Cookie: qz_token_" + std::to_string(server.port()) + "=" + server.token() + "\r\n")).status, 405);
}

TEST_F(ServeTest, PoolCommandsAnswerThroughAPausedMessage) {
  // Added while the server is already running. The handler sleeps 30 ms on purpose, so the answer
  // cannot be ready at once and the message has to wait for it.
  bridge.add({"qz_later", Runs::Pool, {{"n", ArgType::Integer}}, false, [](const Request& r) {
                g_usleep(30 * 1000);
                return Response::value(r.args["n"].get<int>() + 1);
              }});
  Reply r = fetch(request("POST", "/qz/qz_later", "x-qz-token: " + server.token() + "\r\n", R"({"n":41})"));
  EXPECT_EQ(r.status, 200) << r.raw;
  EXPECT_EQ(r.body, "42");
}

TEST_F(ServeTest, TokenLinkLoadsThePageAndSetsTheCookie) {
  // Offers gzip and br, so the missing Content-Encoding below is the server's choice and not the
  // client's.
  Reply page = fetch(request("GET", "/?t=" + server.token(), "Accept-Encoding: gzip, br\r\n"));
  ASSERT_EQ(page.status, 200) << page.raw;
  // Named after the port, so a second server in the same browser keeps its own.
  const std::string name = "qz_token_" + std::to_string(server.port());
  EXPECT_EQ(page.headers["set-cookie"], name + "=" + server.token() + "; HttpOnly; SameSite=Strict; Path=/");
  EXPECT_EQ(page.headers["content-type"], "text/html; charset=utf-8");
  EXPECT_EQ(page.headers.count("content-encoding"), 0u);  // rewritten, so never the stored bytes
  // Matched together with the head tag, so the three globals are set before any other script in
  // the head can run.
  const std::string script = std::string("<head><script>window.__QZ_TESTING__=") +
                             (QF_TESTING ? "true" : "false") +
                             ";window.__QZ_TRANSPORT__=\"http\";window.__QZ_TOKEN__=\"" + server.token() +
                             "\";</script>";
  EXPECT_NE(page.body.find(script), std::string::npos) << page.body.substr(0, 400);

  // With the cookie, any path that names no file is the page too.
  const std::string cookie = "Cookie: other=1; qz_token_1=x; " + name + "=" + server.token() + "\r\n";
  // Two other cookies come first, one of them for port 1 with a wrong value, so the right one must
  // be found by its full name.
  Reply deep = fetch(request("GET", "/zine/z1/edit", cookie));
  EXPECT_EQ(deep.status, 200);
  EXPECT_EQ(deep.body, page.body);
  EXPECT_EQ(fetch(request("HEAD", "/", cookie)).status, 200);

  // Other files: the stored Brotli bytes when the browser takes them.
  for (const Asset& a : assetTable()) {
    // The page is rewritten with the token and would not equal its stored bytes.
    if (a.path == "/index.html") continue;
    Reply br = fetch(request("GET", std::string(a.path), cookie + "Accept-Encoding: gzip, deflate, br\r\n"));
    EXPECT_EQ(br.status, 200) << a.path;
    EXPECT_EQ(br.headers["content-encoding"], "br") << a.path;
    EXPECT_EQ(br.headers["content-type"], a.contentType);
    EXPECT_EQ(br.body, a.brotli) << a.path;
    // "br;q=0" names Brotli only to refuse it, so the server has to send the unpacked file
    // although the header contains "br".
    Reply plain = fetch(request("GET", std::string(a.path), cookie + "Accept-Encoding: gzip, br;q=0\r\n"));
    EXPECT_EQ(plain.headers.count("content-encoding"), 0u) << a.path;
    EXPECT_EQ(plain.body, inflate(a)) << a.path;
    break;  // one file is enough to show both ways
  }
}

TEST_F(ServeTest, EventStreamsReceiveOpenEvents) {
  const std::string cookie = "Cookie: qz_token_" + std::to_string(server.port()) + "=" + server.token() + "\r\n";
  // The event carries no path; the opened paths wait in state.pending until they are fetched.
  const std::string event = "event: qz-open\ndata: null\n\n";
  // One stream shows the cookie and the other the token in the query; both must be let in. The
  // event is the stop text, since neither stream ends by itself.
  Client one(server.port(), request("GET", "/qz/events", cookie), event);
  Client two(server.port(), request("GET", "/qz/events?t=" + server.token()), event);
  // An event sent before both streams are up could miss one of them.
  ASSERT_TRUE(turnUntil([&] { return one.connected() && two.connected(); }));

  openPaths(state, {"/home/u/a.zine"});
  ASSERT_TRUE(turnUntil([&] { return one.finished() && two.finished(); }));
  for (Client* c : {&one, &two}) {
    Reply r = c->reply();
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.headers["content-type"], "text/event-stream; charset=utf-8");
    EXPECT_NE(r.body.find(event), std::string::npos) << r.raw;
  }
  // The streams' ends are noticed; later events go nowhere and harm nothing.
  openPaths(state, {"/home/u/b.zine"});
  // The predicate never holds, so this just turns the loop for 50 ms, and the false result is
  // expected.
  turnUntil([] { return false; }, 50);
  // Both opened paths are still queued: sending events takes nothing out.
  EXPECT_EQ(state.pending.take().size(), 2u);
}

// Only the headers are sent: an answer proves the body was never waited for.
TEST_F(ServeTest, RefusesOnTheHeadersWithoutReadingTheBody) {
  const std::string t = server.token();
  // Announces 600 MB and ends the head; not one byte of it follows.
  const std::string huge = "Content-Length: 600000000\r\n\r\n";
  const std::string start = "POST /qz/qz_pending HTTP/1.1\r\nHost: " + host + "\r\n";
  struct Case {
    std::string what, request;
    int status;
    std::string body;
  };
  // The last case is the exception that does send a body. It has no Content-Length, so the limit
  // shows only while reading: one chunk of hex 500000, that is 5,242,880 bytes, with no closing
  // chunk.
  const Case cases[] = {
      {"no token", start + huge, 403, "Forbidden"},
      {"foreign origin", start + "Origin: http://evil.example\r\nx-qz-token: " + t + "\r\n" + huge, 403,
       "Forbidden"},
      {"over a JSON command's limit", start + "x-qz-token: " + t + "\r\n" + huge, 413, "Payload Too Large"},
      {"over qz_write's limit",
       "POST /qz/qz_write HTTP/1.1\r\nHost: " + host + "\r\nx-qz-token: " + t +
           "\r\nx-path: /tmp/qf-never\r\nContent-Length: 99000000000\r\n\r\n",
       413, "Payload Too Large"},
      {"a chunked body that goes past the limit",
       start + "x-qz-token: " + t + "\r\nTransfer-Encoding: chunked\r\n\r\n" + "500000\r\n" +
           std::string(0x500000, ' ') + "\r\n",
       413, "Payload Too Large"},
  };
  for (const Case& c : cases) {
    state.pending.add({"/kept.zine"});
    // The expected body is also the stop text, so the client need not wait for the close.
    Client client(server.port(), c.request, c.body);
    ASSERT_TRUE(turnUntil([&] { return client.finished(); })) << c.what;
    Reply r = client.reply();
    EXPECT_EQ(r.status, c.status) << c.what << "\n" << r.raw.substr(0, 300);
    EXPECT_EQ(r.body, c.body) << c.what;
    // These requests did not ask for it. With the body unread, its bytes would be taken for the
    // next request if the connection were kept.
    EXPECT_EQ(r.headers["connection"], "close") << c.what;
    EXPECT_EQ(state.pending.take(), std::vector<std::string>{"/kept.zine"}) << c.what;
  }
  EXPECT_FALSE(std::filesystem::exists("/tmp/qf-never"));
}

TEST_F(ServeTest, AnOversizedHeadIsAnsweredNotReset) {
  const std::string auth = "x-qz-token: " + server.token() + "\r\n";
  // No stop text is given, so a reset before the answer arrives would leave status 0 here instead
  // of 431.
  Reply big = fetch(request("POST", "/qz/qz_pending", auth + "x-big: " + std::string(200000, 'a') + "\r\n"));
  EXPECT_EQ(big.status, 431) << big.raw.substr(0, 200);
  EXPECT_EQ(big.body, "Request Header Fields Too Large");
  // A head well within the limit, in pieces, still goes through.
  Reply fine = fetch(request("POST", "/qz/qz_pending", auth + "x-fine: " + std::string(20000, 'a') + "\r\n"));
  EXPECT_EQ(fine.status, 200) << fine.raw.substr(0, 200);
}

TEST_F(ServeTest, AWriteCutOffByTheClientLeavesNothingBehind) {
  // GLib replaces the X's to make a new folder; the returned name is ours to free, after folder
  // has copied it.
  gchar* dir = g_dir_make_tmp("qf-cut-XXXXXX", nullptr);
  const std::filesystem::path folder = dir;
  g_free(dir);
  const std::filesystem::path target = folder / "z.zine";
  // Goes by the ending alone, as the rest of the temporary name is the server's affair.
  const auto temporary = [&] {
    for (const auto& e : std::filesystem::directory_iterator(folder))
      if (e.path().string().ends_with(".qz-tmp")) return true;
    return false;
  };
  std::atomic<bool> cut{false}, done{false};
  std::thread client([&] {
    int fd = connectTo(server.port());
    // Announces 10,000,000 bytes but sends 1,048,576, so the write can start but not complete.
    const std::string head = "POST /qz/qz_write HTTP/1.1\r\nHost: " + host + "\r\nx-qz-token: " + server.token() +
                             "\r\nx-path: " + target.string() + "\r\nContent-Length: 10000000\r\n\r\n" +
                             std::string(1 << 20, 'z');
    (void)!send(fd, head.data(), head.size(), MSG_NOSIGNAL);
    while (!cut) std::this_thread::yield();
    close(fd);
    done = true;
  });
  // The connection must not be cut before the file is seen; otherwise the check for its absence
  // could pass without a write having begun.
  EXPECT_TRUE(turnUntil(temporary)) << "the body goes to the temporary file";
  cut = true;
  // Waits for done as well, so the file's removal is judged after the client has closed.
  EXPECT_TRUE(turnUntil([&] { return done && !temporary(); }));
  client.join();
  EXPECT_FALSE(std::filesystem::exists(target));
  std::filesystem::remove_all(folder);
}

// The client sends nothing at all, so only the server's idle timeout can end the connection.
TEST_F(ServeTest, ASilentConnectionIsClosed) {
  server.setIdleTimeout(1);
  std::atomic<bool> closed{false};
  std::thread silent([&] {
    int fd = connectTo(server.port());
    // Replaces connectTo's five seconds, so the client waits as long as the loop is turned below.
    timeval tv{10, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    char c;
    // Only an orderly close gives 0; a receive timeout gives -1 and leaves closed false.
    closed = recv(fd, &c, 1, 0) == 0;
    close(fd);
  });
  EXPECT_TRUE(turnUntil([&] { return closed.load(); }, 10000));
  silent.join();
}

}  // namespace
}  // namespace qf::host
