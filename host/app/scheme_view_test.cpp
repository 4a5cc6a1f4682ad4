// The quirefold:// transport inside a real web view (run under a virtual X
// server): what the page's fetch() sends must reach the commands whole, and
// their answers must come back with the status and type the page reads.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "host/app/app_scheme.h"
#include "host/app/page_events.h"
#include "host/testing/page_script.h"

namespace qf::host {
namespace {

// Must stay in step with the sum in the page script: both compute sum * 31 + byte modulo 2^32, so
// bytes 1, 2 give 33 and swapped bytes give 63. The unsigned char matters, since a signed one
// would turn bytes above 127 negative.
uint32_t byteSum(const std::string& bytes) {
  uint32_t sum = 0;
  for (unsigned char c : bytes) sum = sum * 31 + c;
  return sum;
}

// Registers one command for each way a body or an answer can travel. t_echo and t_stream take the
// body as raw bytes, so t_echo's declared x-path is looked for in the headers; t_add's arguments
// come from a JSON body.
void addTestCommands(Bridge& bridge) {
  Command echo{"t_echo", Runs::Main, {{"x-path", ArgType::String}}, true, [](const Request& r) {
                       nlohmann::json headers = nlohmann::json::object();
                       for (const auto& [k, v] : r.headers) headers[k] = v;
                       return Response::value(
                           {{"size", r.body.size()}, {"sum", byteSum(r.body)}, {"headers", headers}});
                     }};
  // 64 << 20 is 64 MiB. The page sends t_echo 4 MiB + 17 bytes, which has to pass, while t_add
  // keeps the default limit and refuses 4 MiB + 1.
  echo.bodyLimit = 64 << 20;  // a file's bytes, more than any JSON arguments
  bridge.add(std::move(echo));
  bridge.add(Command{"t_add", Runs::Pool, {{"a", ArgType::Number}, {"b", ArgType::Number}}, false,
                     [](const Request& r) {
                       // No check for absent arguments is needed here: the page's call without b
                       // is answered with an error naming it.
                       return Response::value(r.args["a"].get<double>() + r.args["b"].get<double>());
                     }});
  // The length is given because the first byte is zero; without it the string would end there and
  // be empty.
  bridge.add(Command{"t_bytes", Runs::Main, {}, false,
                     [](const Request&) { return Response::raw(std::string("\0\1\2", 3)); }});
  // Streams its body: it sees the bytes while they arrive, never all at once.
  Command stream{"t_stream", Runs::Pool, {}, true, [](const Request& r) {
                   uint32_t sum = 0;
                   size_t size = 0;
                   char buf[4096];
                   // A read may return fewer bytes than the buffer holds, so the sum runs over n
                   // bytes and carries on across reads. Zero or less ends the loop.
                   for (ssize_t n; (n = r.stream->read(buf, sizeof buf)) > 0;) {
                     for (ssize_t i = 0; i < n; ++i) sum = sum * 31 + static_cast<unsigned char>(buf[i]);
                     size += static_cast<size_t>(n);
                   }
                   return Response::value({{"size", size}, {"sum", sum}});
                 }};
  stream.streamsBody = true;
  stream.bodyLimit = 64 << 20;
  bridge.add(std::move(stream));
  // Answers a range of a file on the disk, which the web view reads as it goes.
  bridge.add(Command{"t_file", Runs::Main, {}, false, [](const Request&) {
                       FILE* f = tmpfile();
                       std::string bytes(3 * 1024 * 1024 + 5, '\0');
                       // The pattern repeats after 251 bytes, which does not line up with
                       // power-of-two block sizes, so a block that is lost, repeated or misplaced
                       // changes the sum.
                       for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 7) % 251);
                       fwrite(bytes.data(), 1, bytes.size(), f);
                       // The range is read through the descriptor, which does not see what is
                       // still in the stdio buffer.
                       fflush(f);
                       // fclose closes the file's own descriptor, so a duplicate is handed on. The
                       // temporary file has no name left, but its data stays as long as a
                       // descriptor is open.
                       int fd = dup(fileno(f));
                       fclose(f);
                       // Starts at byte 5, not 0, so an ignored offset would show in the sum. The
                       // length is 3 MiB + 5 - 5, exactly 3 MiB, and the page adds up the same
                       // span for fileWant.
                       return Response::range(std::make_shared<FileRange>(fd, 5, bytes.size() - 5));
                     }});
  bridge.add(Command{"t_fail", Runs::Main, {}, false,
                     [](const Request&) { return Response::error("NotFoundError: /no/such"); }});
}

// Everything the page does, run once; the result comes back as one JSON text.
constexpr const char* pageScript = R"JS(
  const big = new Uint8Array(4 * 1024 * 1024 + 17);
  let sum = 0;
  for (let i = 0; i < big.length; i++) { big[i] = (i * 7) % 251; sum = (Math.imul(sum, 31) + big[i]) >>> 0; }
  const post = (name, body, headers) => fetch('/qz/' + name, {method: 'POST', body, headers});
  const seen = async (r) => ({status: r.status, type: r.headers.get('content-type'),
                              body: Array.from(new Uint8Array(await r.arrayBuffer()))});
  const text = (b) => new TextDecoder().decode(new Uint8Array(b));
  const out = {sum};
  let r = await seen(await post('t_echo', big, {'X-Path': '/tmp/a b', 'x-other': '1'}));
  out.echo = {status: r.status, type: r.type, body: JSON.parse(text(r.body))};
  r = await seen(await post('t_stream', big, {}));
  out.stream = JSON.parse(text(r.body));
  r = await seen(await post('t_add', new Uint8Array(4 * 1024 * 1024 + 1)));
  out.tooLarge = {status: r.status, body: text(r.body)};
  r = await seen(await post('t_file'));
  let fileSum = 0;
  for (const b of r.body) fileSum = (Math.imul(fileSum, 31) + b) >>> 0;
  out.file = {status: r.status, type: r.type, size: r.body.length, sum: fileSum};
  let want = 0;
  for (let i = 5; i < 3 * 1024 * 1024 + 5; i++) want = (Math.imul(want, 31) + (i * 7) % 251) >>> 0;
  out.fileWant = want;
  r = await seen(await post('t_echo', 'abc', {}));
  out.noHeader = {status: r.status, body: text(r.body)};
  r = await seen(await post('t_add', JSON.stringify({a: 2, b: 3.5})));
  out.add = {status: r.status, type: r.type, body: text(r.body)};
  r = await seen(await post('t_add', JSON.stringify({a: 2})));
  out.missing = {status: r.status, body: text(r.body)};
  r = await seen(await post('t_bytes'));
  out.bytes = r;
  r = await seen(await post('t_fail'));
  out.fail = {status: r.status, type: r.type, body: text(r.body)};
  r = await seen(await post('qz_nothing'));
  out.unknown = {status: r.status, body: text(r.body)};
  r = await seen(await fetch('/qz/t_bytes'));
  out.get = {status: r.status};
  r = await fetch('/no/such/file.js');
  out.fallback = {status: r.status, type: r.headers.get('content-type')};
  return JSON.stringify(out);
)JS";

// The page makes all its calls in one run and returns a single JSON text, so a script that throws
// fails at the check of run.error before any answer is examined.
TEST(SchemeInAWebView, CarriesBodiesHeadersAndAnswersBothWays) {
  ASSERT_TRUE(gtk_init_check(nullptr, nullptr)) << "needs a display (run under xvfb-run)";
  Bridge bridge(2);
  addTestCommands(bridge);
  AppScheme scheme(bridge);
  WebKitWebContext* context = webkit_web_context_new_ephemeral();
  scheme.registerOn(context);
  const PageRun run = runPageScript(context, pageScript);
  // Released before the ASSERT, which would otherwise return early and leave the context behind.
  g_object_unref(context);
  ASSERT_EQ(run.error, "");

  const auto out = nlohmann::json::parse(run.result);
  const auto& echo = out["echo"];
  EXPECT_EQ(echo["status"], 200);
  EXPECT_EQ(echo["type"], "application/json");
  EXPECT_EQ(echo["body"]["size"], 4 * 1024 * 1024 + 17);
  EXPECT_EQ(echo["body"]["sum"], out["sum"]);
  // The page wrote X-Path; header names ignore case, and the commands see them in lower case.
  EXPECT_EQ(echo["body"]["headers"]["x-path"], "/tmp/a b");
  EXPECT_EQ(echo["body"]["headers"]["x-other"], "1");
  EXPECT_FALSE(echo["body"]["headers"].contains("content-type")) << "only x-… headers reach commands";

  EXPECT_EQ(out["stream"]["size"], 4 * 1024 * 1024 + 17);
  EXPECT_EQ(out["stream"]["sum"], out["sum"]);
  // This body is smaller than the one t_echo accepted, so the refusal comes from the command's own
  // limit, not from the transport.
  EXPECT_EQ(out["tooLarge"]["status"], 413);
  EXPECT_EQ(out["file"]["status"], 200);
  EXPECT_EQ(out["file"]["type"], "application/octet-stream");
  EXPECT_EQ(out["file"]["size"], 3 * 1024 * 1024);
  EXPECT_EQ(out["file"]["sum"], out["fileWant"]);

  // Refused before the handler runs, with the same status as an error the handler itself returns.
  EXPECT_EQ(out["noHeader"]["status"], 422);
  EXPECT_EQ(out["noHeader"]["body"], "t_echo: missing header x-path");
  EXPECT_EQ(out["add"]["status"], 200);
  EXPECT_EQ(out["add"]["body"], "5.5");
  EXPECT_EQ(out["missing"]["body"], "t_add: missing argument b");
  EXPECT_EQ(out["bytes"]["status"], 200);
  EXPECT_EQ(out["bytes"]["type"], "application/octet-stream");
  // The zero byte at the front shows that the answer is not cut as a C string would be.
  EXPECT_EQ(out["bytes"]["body"], nlohmann::json::array({0, 1, 2}));
  EXPECT_EQ(out["fail"]["status"], 422);
  EXPECT_EQ(out["fail"]["type"], "text/plain; charset=utf-8");
  EXPECT_EQ(out["fail"]["body"], "NotFoundError: /no/such");
  EXPECT_EQ(out["unknown"]["body"], "Unknown command: qz_nothing");
  // Commands answer POST; the same path fetched with GET is refused.
  EXPECT_EQ(out["get"]["status"], 405);
  // A path outside /qz/ that matches no file gets an HTML page with status 200, not a 404, so a
  // script cannot tell a missing file by its status.
  EXPECT_EQ(out["fallback"]["status"], 200);
  EXPECT_EQ(out["fallback"]["type"], "text/html; charset=utf-8");
}

}  // namespace
}  // namespace qf::host
