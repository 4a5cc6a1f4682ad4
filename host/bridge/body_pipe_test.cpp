/*
 * Checks the pipe's flow control and its ways of ending. Readers that take a known amount run on
 * their own thread and are joined, while the main loop is turned by hand to let the resume
 * callback run.
 */
#include "host/bridge/body_pipe.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "host/testing/main_loop.h"

namespace qf::host {
namespace {

// Stops at `most` bytes, at the end or on failure, and never asks for more than is still wanted,
// so the rest stays in the pipe.
std::string drain(BodyPipe& pipe, std::size_t most) {
  std::string out;
  char buf[65536];
  while (out.size() < most) {
    ssize_t n = pipe.read(buf, std::min(sizeof buf, most - out.size()));
    if (n <= 0) break;
    out.append(buf, static_cast<size_t>(n));
  }
  return out;
}

TEST(BodyPipe, HoldsUpTheSenderWhileTheReaderIsBehind) {
  auto pipe = std::make_shared<BodyPipe>();
  const std::string mib(1 << 20, 'x');
  int pushed = 0;
  while (pipe->push(mib)) ++pushed;
  // The refused ninth chunk is queued all the same, so 9 MiB are waiting now.
  EXPECT_EQ(pushed, 8) << "the ninth MiB goes past the mark";
  bool resumed = false;
  pipe->onRoom([&] { resumed = true; });

  // Taking 5 of the 9 MiB leaves 4, exactly half the mark, which is enough to trigger the
  // callback.
  std::thread reader([&] { EXPECT_EQ(drain(*pipe, 5u << 20).size(), 5u << 20); });
  reader.join();
  EXPECT_TRUE(turnUntil([&] { return resumed; })) << "told once half of it is read";

  pipe->push("end");
  pipe->finish();
  std::string rest;
  std::thread last([&] { rest = drain(*pipe, ~std::size_t(0)); });
  last.join();
  EXPECT_EQ(rest.size(), (4u << 20) + 3);
}

TEST(BodyPipe, EndsFailsAndDropsAsTold) {
  auto broken = std::make_shared<BodyPipe>();
  broken->push("half");
  broken->fail();
  char buf[16];
  EXPECT_EQ(broken->read(buf, sizeof buf), 4) << "what came is still read";
  EXPECT_EQ(broken->read(buf, sizeof buf), -1);

  auto left = std::make_shared<BodyPipe>();
  const std::string mib(1 << 20, 'x');
  while (left->push(mib)) {
  }
  bool resumed = false;
  left->onRoom([&] { resumed = true; });
  left->abandon();
  EXPECT_TRUE(turnUntil([&] { return resumed; })) << "a reader that gave up holds nothing up";
  // 20 MiB would pass the mark twice over if abandoned chunks were still counted.
  for (int i = 0; i < 20; ++i) EXPECT_TRUE(left->push(mib));

  auto whole = BodyPipe::whole("all of it");
  EXPECT_EQ(drain(*whole, 100), "all of it");
}

}  // namespace
}  // namespace qf::host
