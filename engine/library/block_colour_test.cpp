#include "engine/library/block_colour.h"

#include <gtest/gtest.h>

namespace qf::library {
namespace {

TEST(BlockColour, SameColourAsEverywhereElse) {
  // Colours as the page's own hash over UTF-16 gives them, so a zine keeps
  // its block colour whichever side draws it.
  struct Case {
    const char* name;
    const char* colour;
  } cases[] = {
      {"", "#00A95C"},
      {"A", "#765BA7"},
      {"Trip to the sea", "#00A95C"},
      {"Été 2026", "#FFE800"},
      {"😀 zine", "#F2B632"},  // beyond U+FFFF: the high surrogate counts
      {"a very long zine name that overflows thirty-two bits many times over", "#00A95C"},
  };
  for (const auto& c : cases) EXPECT_EQ(pjCol(c.name), c.colour) << c.name;
}

TEST(BlockColour, Letter) {
  EXPECT_EQ(blockLetter("zine"), "z");
  EXPECT_EQ(blockLetter("  Été"), "É");
  EXPECT_EQ(blockLetter("😀 zine"), "😀");
  EXPECT_EQ(blockLetter(""), "?");
  EXPECT_EQ(blockLetter("   "), "?");
}

}  // namespace
}  // namespace qf::library
