/*
 * Checks that indices are handed out under a running limit and that results land by index,
 * whatever order the answers come in.
 */
#include "engine/pictures/in_order.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qf::pictures {
namespace {

TEST(InOrder, AtMostLimitRunningAndResultsInListOrder) {
  InOrder<std::string> plan(5, 2);
  auto a = plan.take(), b = plan.take();
  EXPECT_EQ(a, 0u);
  EXPECT_EQ(b, 1u);
  EXPECT_FALSE(plan.take());  // both runners busy
  EXPECT_TRUE(plan.put(1, "one"));
  EXPECT_FALSE(plan.put(1, "again"));  // a repeated answer changes nothing
  EXPECT_FALSE(plan.put(3, "early"));  // an index not taken yet
  EXPECT_EQ(plan.take(), 2u);
  EXPECT_TRUE(plan.put(2, "two"));
  EXPECT_TRUE(plan.put(0, "zero"));
  EXPECT_EQ(plan.take(), 3u);
  EXPECT_EQ(plan.take(), 4u);
  EXPECT_FALSE(plan.take());
  EXPECT_TRUE(plan.put(4, "four"));
  // Index 4 has answered but 3 has not, so four of five answers are in; having taken every index
  // is not enough.
  EXPECT_FALSE(plan.done());
  EXPECT_TRUE(plan.put(3, "three"));
  EXPECT_TRUE(plan.done());
  EXPECT_EQ(plan.results(), (std::vector<std::string>{"zero", "one", "two", "three", "four"}));
}

TEST(InOrder, EmptyListIsDoneAndZeroLimitStillRuns) {
  EXPECT_TRUE(InOrder<int>(0, 4).done());
  // A limit of 0 is raised to 1, so the second take is refused while the first runs.
  InOrder<int> one(2, 0);
  EXPECT_EQ(one.take(), 0u);
  EXPECT_FALSE(one.take());
}

}  // namespace
}  // namespace qf::pictures
