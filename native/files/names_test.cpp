/*
 * Tables of inputs for the three helpers that deal with names from outside: the plain-name check,
 * percent decoding and UTF-8 repair. They work on bytes, so expected values are spelled as
 * escapes, and a failing case prints its input.
 */
#include <gtest/gtest.h>

#include <string>

#include "native/files/percent_decode.h"
#include "native/files/plain_name.h"
#include "native/files/utf8_repair.h"

namespace qf::files {
namespace {

TEST(PlainName, OnlyASingleNameInsideItsFolder) {
  for (const char* name : {"a.jpg", "..a", "a..", ".hidden", "caf\xC3\xA9.png", "a b"})
    EXPECT_TRUE(isPlainName(name)) << name;
  // Dots are refused only as a whole name or beside a separator, which is why "..a" passes above.
  for (std::string name : {"", ".", "..", "a/b", "/a", "../a", "a\\b", "..\\x"})
    EXPECT_FALSE(isPlainName(name)) << name;
  // The length is given because a plain literal would end at the NUL and pass as "a".
  EXPECT_FALSE(isPlainName(std::string("a\0b", 3)));
}

TEST(PercentDecode, EscapesBecomeBytesAndStrayPercentsStay) {
  struct Case {
    const char* in;
    std::string out;
  } cases[] = {
      {"caf%C3%A9", "caf\xC3\xA9"},
      {"a%2Fb", "a/b"},
      {"a+b", "a+b"},
      {"%zz%2", "%zz%2"},
      {"100%", "100%"},
      {"%4", "%4"},
      {"%41", "A"},
      {"%00x", std::string("\0x", 2)},
      {"%ff", "\xff"},
      {"%%41", "%A"},
  };
  // In "%%41" the first "%" is followed by "%4", not two digits, so it stays and "%41" then
  // decodes to "A".
  for (const Case& c : cases) EXPECT_EQ(percentDecode(c.in), c.out) << c.in;
}

TEST(Utf8Repair, EachIllFormedRunBecomesOneReplacement) {
  const std::string r = "\xEF\xBF\xBD";
  struct Case {
    std::string in, out;
  } cases[] = {
      {"plain", "plain"},
      {"caf\xC3\xA9 \xE2\x9C\x82 \xF0\x9F\x93\xB7", "caf\xC3\xA9 \xE2\x9C\x82 \xF0\x9F\x93\xB7"},
      {"bad\xFFname", "bad" + r + "name"},
      {"cut\xE2\x9C", "cut" + r},           // a sequence cut short is one replacement
      {"\xC0\xAF", r + r},                  // overlong forms are no lead at all
      {"\xED\xA0\x80", r + r + r},          // nor are surrogates
      {"\xF4\x90\x80\x80", r + r + r + r},  // nor anything past U+10FFFF
      {"\xE2\x9C"
       "A",
       r + "A"},
      {std::string("a\0b", 3), std::string("a\0b", 3)},
  };
  for (const Case& c : cases) EXPECT_EQ(repairUtf8(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace qf::files
