/*
 * Runs one table of inputs through lowerCase and baseLetters. Greek and Cyrillic words expect the
 * same result from both, because accents are dropped from Latin letters alone; symbols and broken
 * bytes must come out as they went in.
 */
#include "engine/i18n/letter_fold.h"

#include <gtest/gtest.h>

namespace qf {
namespace {

TEST(LetterFold, LowerAndBase) {
  struct Case {
    const char* in;
    const char* lower;
    const char* base;
  } cases[] = {
      {"Zine 12", "zine 12", "zine 12"},
      {"ÉTÉ À Ølen", "été à ølen", "ete a olen"},
      {"Œuvre Straße", "œuvre straße", "oeuvre strasse"},
      {"ŁÓDŹ Ÿ İ", "łódź ÿ i", "lodz y i"},
      {"ΑΘΗΝΑ Москва", "αθηνα москва", "αθηνα москва"},
      {"× ÷ 😀", "× ÷ 😀", "× ÷ 😀"},  // not letters: unchanged
      {"bad \xC3 byte \xFF", "bad \xC3 byte \xFF", "bad \xC3 byte \xFF"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(lowerCase(c.in), c.lower) << c.in;
    EXPECT_EQ(baseLetters(c.in), c.base) << c.in;
  }
}

}  // namespace
}  // namespace qf
