/*
 * Holds readDataUrl to tables of accepted and refused URLs, then sends bytes through dataUrl and
 * back. The accepted ones vary letter case, blanks, padding and percent signs; the refused ones
 * must give nullopt rather than partial bytes.
 */
#include "engine/model/data_url.h"

#include <gtest/gtest.h>

namespace qf::model {
namespace {

std::string text(const std::vector<std::uint8_t>& b) { return std::string(b.begin(), b.end()); }

// The lone '%' closing the SVG case has no hex digits after it and must survive as text.
TEST(DataUrl, ReadsWhatABrowserReads) {
  struct Case {
    const char* url;
    const char* type;
    std::string bytes;
  } cases[] = {
      {"data:image/png;base64,iVBORw0KGgo=", "image/png", "\x89PNG\r\n\x1a\n"},
      {"data:image/jpeg;base64,/9j/", "image/jpeg", "\xff\xd8\xff"},
      {"DATA:image/jpeg;BASE64,/9j/4A==", "image/jpeg", std::string("\xff\xd8\xff\xe0", 4)},
      {"data:image/jpeg;base64,/9j/\n4A", "image/jpeg", std::string("\xff\xd8\xff\xe0", 4)},
      {"data:image/jpeg;base64,%2F9j%2F", "image/jpeg", "\xff\xd8\xff"},
      {"data:image/svg+xml;charset=utf-8,%3Csvg%3E%", "image/svg+xml", "<svg>%"},
      {"data:,plain", "text/plain", "plain"},
      {"data:image/png;base64,", "image/png", ""},
  };
  for (const Case& c : cases) {
    auto d = readDataUrl(c.url);
    ASSERT_TRUE(d) << c.url;
    EXPECT_EQ(d->type, c.type) << c.url;
    EXPECT_EQ(text(d->bytes), c.bytes) << c.url;
  }
}

// "data:image/png;base64" has no comma, and a single "a" holds six bits, too few for a byte.
TEST(DataUrl, RefusesWhatIsNotOne) {
  for (const char* url : {"", "blob:xyz", "data:image/png;base64", "data:image/png;base64,a", "data:image/png;base64,!!!!",
                          "https://example.org/a.png"})
    EXPECT_FALSE(readDataUrl(url)) << url;
}

TEST(DataUrl, WritesWhatItReads) {
  // Lengths 0, 1, 2 and 5 leave remainders 0, 1, 2 and 2 over groups of three; the explicit 5
  // keeps the zero byte.
  for (std::string bytes : {std::string(), std::string("a"), std::string("ab"), std::string("\xff\xd8\xff\xe0\x00", 5)}) {
    std::vector<std::uint8_t> b(bytes.begin(), bytes.end());
    std::string url = dataUrl("image/jpeg", b);
    auto back = readDataUrl(url);
    ASSERT_TRUE(back) << url;
    EXPECT_EQ(back->bytes, b) << url;
  }
  EXPECT_EQ(dataUrl("image/png", std::vector<std::uint8_t>{'M', 'a', 'n'}), "data:image/png;base64,TWFu");
}

}  // namespace
}  // namespace qf::model
