/*
 * Runs `freeName` through a table of wanted and taken names, covering trimming, letter case,
 * counting and the default name.
 */
#include <gtest/gtest.h>

#include "engine/store/free_name.h"

namespace qf::store {
namespace {

TEST(FreeName, KeepsAFreeNameElseCounts) {
  struct Case {
    const char* wanted;
    std::vector<std::string> taken;
    const char* want;
  };
  // Results keep the case of the wanted name even where the taken one differs. The accented and
  // Cyrillic rows need case folding beyond ASCII, without which the wanted name would come back
  // unchanged.
  const Case cases[] = {
      {"Trip", {}, "Trip"},
      {"  Trip  ", {"Other"}, "Trip"},
      {"Trip", {" trip "}, "Trip copy"},
      {"Trip", {"TRIP", "trip COPY"}, "Trip copy 2"},
      {"Trip", {"Trip", "Trip copy", "Trip copy 2", "Trip copy 3"}, "Trip copy 4"},
      {"", {}, "Untitled zine"},
      {"   ", {"untitled ZINE"}, "Untitled zine copy"},
      {"Été", {"été"}, "Été copy"},
      {"ŁÓDŹ", {"łódź"}, "ŁÓDŹ copy"},
      {"Москва", {"москва"}, "Москва copy"},
  };
  for (const Case& c : cases) EXPECT_EQ(freeName(c.wanted, c.taken), c.want) << c.wanted;
}

}  // namespace
}  // namespace qf::store
