/*
 * Runs the parser over a table of command lines, comparing either the resulting options or the
 * start of the error, then checks the form and freshness of generated tokens.
 */
#include <gtest/gtest.h>

#include "host/serve/serve.h"

namespace qf::host {
namespace {

TEST(ServeArgs, OptionsAndOneLineErrors) {
  struct Case {
    std::vector<std::string> args;
    int port;          // -1: refused
    const char* store;
    bool open;
    const char* error;  // start of the message when refused
  };
  // The port rows sit on the edges: 0 is the lowest accepted, 65536 is one past the highest, and
  // "-1" is taken as the port's value rather than as an unknown option.
  const Case cases[] = {
      {{}, 47231, "", false, nullptr},
      {{"--port", "0"}, 0, "", false, nullptr},
      {{"--port=8080", "--store", "/tmp/z", "--open", "--quiet"}, 8080, "/tmp/z", true, nullptr},
      {{"--store=/a b"}, 47231, "/a b", false, nullptr},
      {{"--port", "65536"}, -1, "", false, "serve: bad port \"65536\""},
      {{"--port", "-1"}, -1, "", false, "serve: bad port \"-1\""},
      {{"--port", "80x"}, -1, "", false, "serve: bad port \"80x\""},
      {{"--port="}, -1, "", false, "serve: bad port \"\""},
      {{"--port"}, -1, "", false, "serve: --port needs a port number"},
      {{"--store"}, -1, "", false, "serve: --store needs a folder"},
      {{"--open=yes"}, -1, "", false, "serve: unknown argument \"--open=yes\""},
      {{"/some/file.zine"}, -1, "", false, "serve: unknown argument"},
  };
  for (const Case& c : cases) {
    std::string error;
    auto options = parseServeArgs(c.args, error);
    std::string what = c.args.empty() ? "(none)" : c.args[0];
    if (c.port < 0) {
      EXPECT_FALSE(options) << what;
      // A match at position 0 means the message starts with the expected text.
      EXPECT_EQ(error.rfind(c.error, 0), 0u) << what << ": " << error;
      EXPECT_EQ(error.find('\n'), std::string::npos);
      continue;
    }
    // ASSERT leaves the test here, since the lines below dereference the optional.
    ASSERT_TRUE(options) << what << ": " << error;
    EXPECT_EQ(options->port, c.port) << what;
    EXPECT_EQ(options->store, std::filesystem::path(c.store)) << what;
    EXPECT_EQ(options->open, c.open) << what;
  }
}

TEST(ServeArgs, TokensAreFreshAndHex) {
  std::string a = newToken(), b = newToken();
  EXPECT_EQ(a.size(), 64u);
  // Two equal draws of 256 random bits are too unlikely to matter.
  EXPECT_NE(a, b);
  EXPECT_EQ(a.find_first_not_of("0123456789abcdef"), std::string::npos);
}

}  // namespace
}  // namespace qf::host
