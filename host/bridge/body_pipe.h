#pragma once
// A request body on its way from a transport, which receives it piece by
// piece on the main loop, to a command that writes it out on a worker, so
// that a large file never has to be held whole. The amount waiting in
// between is bounded: the transport stops taking the body in while the
// command is behind, and is told when there is room again.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <sys/types.h>

namespace qf::host {

class BodyPipe : public std::enable_shared_from_this<BodyPipe> {
 public:
  // Past this many bytes waiting, the transport pauses until `onRoom`.
  static constexpr std::size_t kHighWater = 8 << 20;

  // A body that is already whole (a call made without a transport).
  static std::shared_ptr<BodyPipe> whole(std::string bytes);

  // Main thread. False when the reader is behind: take no more until the
  // callback set with `onRoom` runs. Chunks after `abandon` are dropped.
  bool push(std::string chunk);
  void finish();  // the body has arrived whole
  void fail();    // it never will (the client went away)
  // Main thread; runs once on the main loop when a paused transport may go on.
  void onRoom(std::function<void()> resume);

  // Worker. Up to `n` bytes into `buf`; 0 once the body has ended, -1 when
  // it failed. Blocks while nothing is waiting.
  ssize_t read(char* buf, std::size_t n);
  // Worker. The reader takes nothing more (it failed before the end).
  void abandon();

 private:
  void roomAgain();

  std::mutex mutex_;
  std::condition_variable arrived_;
  std::deque<std::string> chunks_;
  std::size_t offset_ = 0;  // into chunks_.front()
  std::size_t waiting_ = 0;
  bool ended_ = false, failed_ = false, abandoned_ = false, full_ = false;
  std::function<void()> resume_;  // main thread only
};

}  // namespace qf::host
