/*
 * Checks routeFor against a table of methods and URIs, with no web view needed because it takes
 * just two strings.
 */
#include "host/app/app_scheme.h"

#include <gtest/gtest.h>

namespace qf::host {
namespace {

TEST(AppScheme, RoutesRequestsByMethodAndPath) {
  using Kind = SchemeRoute::Kind;
  struct Case {
    const char* method;
    const char* uri;
    Kind kind;
    std::string target;
  };
  // The two rows for /qz/qz_pending differ only in method: POST gives the command, GET gives
  // BadMethod with an empty target. In the font row, %20 becomes a space and ?v=3#x is dropped,
  // while %00 must end in NotFound.
  const Case cases[] = {
      {"GET", "quirefold://app/index.html", Kind::Asset, "/index.html"},
      {"GET", "quirefold://app/", Kind::Asset, "/"},
      {"GET", "quirefold://app/fonts/a%20b.woff2?v=3#x", Kind::Asset, "/fonts/a b.woff2"},
      {"HEAD", "quirefold://app/app.js", Kind::Asset, "/app.js"},
      {"GET", "quirefold://app/no/such/file", Kind::Asset, "/no/such/file"},  // answered with index.html
      {"POST", "quirefold://app/qz/qz_pending", Kind::Command, "qz_pending"},
      {"POST", "quirefold://app/qz/qz_read?x=1", Kind::Command, "qz_read"},
      {"GET", "quirefold://app/qz/qz_pending", Kind::BadMethod, ""},
      {"POST", "quirefold://app/index.html", Kind::BadMethod, ""},
      {"PUT", "quirefold://app/index.html", Kind::BadMethod, ""},
      {"GET", "quirefold://elsewhere/index.html", Kind::NotFound, ""},
      {"GET", "quirefold://app/a%00b", Kind::NotFound, ""},
  };
  for (const Case& c : cases) {
    const SchemeRoute route = routeFor(c.method, c.uri);
    // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and the message
    // names the row.
    EXPECT_EQ(route.kind, c.kind) << c.method << " " << c.uri;
    EXPECT_EQ(route.target, c.target) << c.method << " " << c.uri;
  }
}

}  // namespace
}  // namespace qf::host
