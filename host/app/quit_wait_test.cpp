/*
 * Drives the wait with made-up times, so no real time passes.
 */
#include "host/app/quit_wait.h"

#include <gtest/gtest.h>

namespace qf::host {
namespace {

TEST(QuitWait, EndsAfterTheSilenceUnlessThePageKeepsWorking) {
  QuitWait w;
  EXPECT_FALSE(w.overAt(100000)) << "nothing to wait for before a quit was asked";
  w.start(0);
  EXPECT_FALSE(w.overAt(QuitWait::silenceMs - 1));
  w.pageCalled(10000);  // saving: one write after another
  w.pageCalled(20000);
  // The last call was at 20000, so the wait ends at 35000, not at 15000 as start(0) alone would
  // give.
  EXPECT_FALSE(w.overAt(20000 + QuitWait::silenceMs - 1));
  EXPECT_TRUE(w.overAt(20000 + QuitWait::silenceMs));
  EXPECT_FALSE(w.waiting());
  EXPECT_FALSE(w.overAt(1000000)) << "over only once";
}

}  // namespace
}  // namespace qf::host
