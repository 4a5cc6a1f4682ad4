// The filtered copies' bookkeeping: widths, the budget, pins and the
// choice a drawing makes.
#include <gtest/gtest.h>

#include "engine/looks/copy_cache.h"

namespace qf::looks {
namespace {

TEST(CopyCache, WidthsArePowersOfTwoFrom512WithinThePhotoAndTheScreensCeiling) {
  struct Case {
    double need;
    int natural;
    bool screen;
    int preview;
    int want;
  };
  const Case cases[] = {
      {100, 6000, true, 2000, 512},    {500, 6000, true, 2000, 1024},   {1000, 6000, true, 2000, 2048},
      {3000, 6000, true, 2000, 2048},  {3000, 6000, true, 3000, 3000},  {3000, 6000, false, 0, 4096},
      {3000, 3500, false, 0, 3500},    {100, 300, false, 0, 300},
  };
  for (const Case& c : cases) EXPECT_EQ(copyWidth(c.need, c.natural, c.screen, c.preview), c.want) << c.need;
  EXPECT_EQ(copyHeight(6000, 4000, 512), 341);
  EXPECT_EQ(copyHeight(4000, 1, 512), 1);
}

TEST(CopyCache, APhotoKeepsItsTwoLatestCopiesAndTheBudgetDropsTheOldest) {
  CopyCache cache(10'000'000);
  EXPECT_TRUE(cache.keep({"a", "k1|512"}, 1'000'000).empty());
  EXPECT_TRUE(cache.keep({"a", "k2|512"}, 1'000'000).empty());
  auto freed = cache.keep({"a", "k3|512"}, 1'000'000);
  ASSERT_EQ(freed.size(), 1u);
  EXPECT_EQ(freed[0], (CopyRef{"a", "k1|512"}));
  EXPECT_EQ(cache.copiesOf("a"), (std::vector<std::string>{"k2|512", "k3|512"}));
  cache.keep({"b", "k1|4096"}, 6'000'000);
  freed = cache.keep({"c", "k1|2048"}, 4'000'000);  // 12 MP in all: the oldest go until it fits
  EXPECT_EQ(freed, (std::vector<CopyRef>{{"a", "k2|512"}, {"a", "k3|512"}}));
  EXPECT_LE(cache.total(), 10'000'000);
  EXPECT_EQ(cache.total(), 10'000'000);
}

TEST(CopyCache, PinnedCopiesAreNeverEvictedAndAreFreedWhenTheSideIsDone) {
  CopyCache cache(5'000'000);
  cache.keep({"a", "k|2048"}, 4'000'000);
  const int pin = cache.pin({{"a", "k|2048"}});
  EXPECT_TRUE(cache.keep({"b", "k|2048"}, 4'000'000).empty()) << "the pinned copy stays";
  EXPECT_TRUE(cache.has({"a", "k|2048"}));
  EXPECT_TRUE(cache.drop({"a", "k|2048"}).empty()) << "dropped while pinned: not freed yet";
  EXPECT_FALSE(cache.has({"a", "k|2048"}));
  EXPECT_EQ(cache.unpin(pin), (std::vector<CopyRef>{{"a", "k|2048"}}));
  EXPECT_TRUE(cache.unpin(pin).empty());
}

TEST(CopyCache, TheScreenUsesWhatIsThereAndQueuesWhatIsMissingOnce) {
  CopyCache cache;
  // Nothing kept: queue the right width, draw unfiltered.
  CopyChoice c = cache.choose("a", "S", 900, 6000, 2000, CopyMode::Screen);
  EXPECT_FALSE(c.use);
  EXPECT_TRUE(c.queued);
  EXPECT_EQ(c.wanted, (CopyRef{"a", "S|1024"}));
  EXPECT_FALSE(cache.choose("a", "S", 900, 6000, 2000, CopyMode::Screen).queued) << "one job per copy";
  // A smaller copy stands in while the right one is made.
  cache.keep({"a", "S|512"}, 512 * 341);
  c = cache.choose("a", "S", 900, 6000, 2000, CopyMode::Screen);
  EXPECT_EQ(c.use, (CopyRef{"a", "S|512"}));
  // A wider one is used as it is.
  cache.keep({"a", "S|2048"}, 2048 * 1365);
  EXPECT_EQ(cache.choose("a", "S", 900, 6000, 2000, CopyMode::Screen).use, (CopyRef{"a", "S|2048"}));
  // A new look keeps showing the old one until its copy is ready.
  c = cache.choose("a", "T", 900, 6000, 2000, CopyMode::Screen);
  EXPECT_EQ(c.use->key.substr(0, 2), "S|");
  // Exports make theirs now; any-size takes a pinned or any kept copy.
  EXPECT_TRUE(cache.choose("a", "T", 3000, 6000, 2000, CopyMode::Now).make);
  EXPECT_EQ(cache.choose("a", "S", 3000, 6000, 2000, CopyMode::AnySize).use->photo, "a");
  ASSERT_EQ(cache.queued(), 2u);
  EXPECT_EQ(cache.nextJob()->copy, (CopyRef{"a", "S|1024"}));
}

}  // namespace
}  // namespace qf::looks
