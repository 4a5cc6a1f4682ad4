/*
 * Passes body chunks from the main loop to a blocking reader on a worker, with one mutex guarding
 * the queue, the byte count and the flags. `push` reports when too much is waiting, and `read` or
 * `abandon` then schedules the resume callback back on the main loop.
 */
#include "host/bridge/body_pipe.h"

#include <glib.h>

#include <algorithm>
#include <cstring>

namespace qf::host {

std::shared_ptr<BodyPipe> BodyPipe::whole(std::string bytes) {
  auto pipe = std::make_shared<BodyPipe>();
  if (!bytes.empty()) pipe->chunks_.push_back(std::move(bytes));
  pipe->waiting_ = pipe->chunks_.empty() ? 0 : pipe->chunks_.front().size();
  pipe->ended_ = true;
  return pipe;
}

bool BodyPipe::push(std::string chunk) {
  std::lock_guard lock(mutex_);
  if (abandoned_ || chunk.empty()) return true;
  waiting_ += chunk.size();
  chunks_.push_back(std::move(chunk));
  arrived_.notify_one();
  full_ = waiting_ > kHighWater;
  return !full_;
}

void BodyPipe::finish() {
  std::lock_guard lock(mutex_);
  ended_ = true;
  arrived_.notify_one();
}

void BodyPipe::fail() {
  std::lock_guard lock(mutex_);
  // A failure after `finish` changes nothing, since the body is already whole.
  if (!ended_) failed_ = true;
  arrived_.notify_one();
}

void BodyPipe::onRoom(std::function<void()> resume) { resume_ = std::move(resume); }

void BodyPipe::roomAgain() {
  // On the main loop, where the transport's paused message lives.
  auto* self = new std::shared_ptr<BodyPipe>(shared_from_this());
  // Callers hold `mutex_`, so the callback is only scheduled here. The heap-held shared pointer
  // keeps the pipe alive until the source is destroyed.
  g_idle_add_full(
      G_PRIORITY_DEFAULT,
      [](gpointer data) {
        auto& pipe = *static_cast<std::shared_ptr<BodyPipe>*>(data);
        // Once: a transport that is held up again says so again.
        auto resume = std::move(pipe->resume_);
        pipe->resume_ = nullptr;
        if (resume) resume();
        return G_SOURCE_REMOVE;
      },
      self, [](gpointer data) { delete static_cast<std::shared_ptr<BodyPipe>*>(data); });
}

ssize_t BodyPipe::read(char* buf, std::size_t n) {
  std::unique_lock lock(mutex_);
  arrived_.wait(lock, [this] { return !chunks_.empty() || ended_ || failed_; });
  // Chunks come before the flags: bytes that arrived ahead of a failure are still handed out, and
  // only then -1.
  if (chunks_.empty()) return failed_ ? -1 : 0;
  const std::string& front = chunks_.front();
  const std::size_t take = std::min(n, front.size() - offset_);
  std::memcpy(buf, front.data() + offset_, take);
  offset_ += take;
  waiting_ -= take;
  if (offset_ == front.size()) {
    chunks_.pop_front();
    offset_ = 0;
  }
  // Waking at half the mark, 4 MiB, rather than just below 8 keeps the transport from pausing
  // again after each chunk.
  if (full_ && waiting_ <= kHighWater / 2) {
    full_ = false;
    roomAgain();
  }
  return static_cast<ssize_t>(take);
}

void BodyPipe::abandon() {
  std::lock_guard lock(mutex_);
  abandoned_ = true;
  chunks_.clear();
  offset_ = 0;
  waiting_ = 0;
  if (full_) {
    full_ = false;
    roomAgain();
  }
}

}  // namespace qf::host
