/*
 * Checks the ordered run and the pool together with real threads: result order, the bound on work
 * in flight, exceptions, a task waiting on another, and shutdown with jobs queued. Tasks and
 * callbacks share atomics with the test, which reads them once the work is done. The last test
 * changes the process environment and puts it back.
 */
#include "native/threads/thread_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "native/threads/in_order.h"

namespace qf::native {
namespace {

// Items finish out of order (later ones are quicker), yet are taken in
// order, and never more than `ahead` are unfinished at once.
TEST(InOrder, TakesResultsInOrderWithBoundedWorkInFlight) {
  for (unsigned threads : {1u, 3u, 8u}) {
    for (std::size_t ahead : {1u, 2u, 5u}) {
      ThreadPool pool(threads);
      std::atomic<int> unfinished{0}, most{0};
      std::vector<int> taken;
      inOrder(
          40, ahead,
          [&](std::size_t i) {
            const int now = ++unfinished;
            // Raises `most` to `now` unless it is already as high.
            for (int seen = most.load(); now > seen && !most.compare_exchange_weak(seen, now);) {
            }
            return pool.submit([i] {
              volatile unsigned long spin = 0;
              // Item 0 spins 800,000 rounds and item 39 only 20,000, so with several workers later
              // items tend to finish first.
              for (unsigned long k = 0; k < (40 - i) * 20000; ++k) spin = spin + k;
              return static_cast<int>(i * i);
            });
          },
          [&](std::size_t, int value) {
            // Counted down when taken, not when the task ends, so a finished result still waiting
            // its turn counts as unfinished.
            --unfinished;
            taken.push_back(value);
          });
      ASSERT_EQ(taken.size(), 40u);
      for (int i = 0; i < 40; ++i) EXPECT_EQ(taken[static_cast<size_t>(i)], i * i);
      EXPECT_LE(most.load(), static_cast<int>(ahead)) << threads << " threads";
    }
  }
}

TEST(InOrder, ATaskThatThrowsStopsTheRunOnceStartedItemsAreDone) {
  ThreadPool pool(4);
  std::atomic<int> done{0};
  std::vector<std::size_t> taken;
  EXPECT_THROW(inOrder(
                   10, 4,
                   [&](std::size_t i) {
                     return pool.submit([i, &done] {
                       ++done;
                       if (i == 3) throw std::runtime_error("item 3");
                       return i;
                     });
                   },
                   [&](std::size_t, std::size_t v) { taken.push_back(v); }),
               std::runtime_error);
  // Item 3 throws as its value is fetched, before it could be taken.
  EXPECT_EQ(taken, (std::vector<std::size_t>{0, 1, 2}));
  // Items 4 to 6 were started alongside item 3 and had finished by the throw.
  EXPECT_EQ(done.load(), 7);
}

// A task waiting on one queued before it, on a single worker: the queue's
// order lets the first run first.
TEST(ThreadPool, ATaskMayWaitForOneQueuedBeforeIt) {
  ThreadPool pool(1);
  // Shared, because the second task's lambda keeps a copy and calls `get` on it as const.
  auto first = pool.submit([] { return std::string("made"); }).share();
  auto second = pool.submit([first] { return first.get() + " and used"; });
  EXPECT_EQ(second.get(), "made and used");
}

TEST(ThreadPool, EndingRunsWhatIsQueued) {
  std::atomic<int> ran{0};
  {
    // A limit of 64 is above the 50 jobs, so no submit waits and jobs may still be queued when the
    // pool is destroyed.
    ThreadPool pool(2, 64);
    for (int i = 0; i < 50; ++i) pool.submit([&ran] { ++ran; });
  }
  EXPECT_EQ(ran.load(), 50);
}

TEST(ThreadPool, TheThreadCountComesFromTheEnvironmentWhenItIsANumber) {
  const char* was = std::getenv("QUIREFOLD_THREADS");
  // Copied now, since changing the variable may invalidate the pointer `getenv` gave.
  const std::string kept = was ? was : "";
  ::setenv("QUIREFOLD_THREADS", "3", 1);
  EXPECT_EQ(defaultThreads(), 3u);
  // Below the range, no digits, trailing text, and above 256.
  for (const char* wrong : {"0", "many", "3x", "100000"}) {
    ::setenv("QUIREFOLD_THREADS", wrong, 1);
    EXPECT_EQ(defaultThreads(), std::max(1u, std::thread::hardware_concurrency())) << wrong;
  }
  // `was` is only tested for null here; the text comes from the copy.
  if (was) ::setenv("QUIREFOLD_THREADS", kept.c_str(), 1);
  else ::unsetenv("QUIREFOLD_THREADS");
}

}  // namespace
}  // namespace qf::native
