/*
 * Callers push jobs into a bounded queue and workers take them from the front, all under one
 * mutex. One condition wakes workers for jobs or the end, the other wakes callers when a place is
 * free.
 */
#include "native/threads/thread_pool.h"

#include <algorithm>
#include <cstdlib>

namespace qf::native {

unsigned defaultThreads() {
  if (const char* env = std::getenv("QUIREFOLD_THREADS"); env && *env) {
    char* end = nullptr;
    const long n = std::strtol(env, &end, 10);
    // `*end` must be the terminator, so "3x" is refused although 3 was parsed.
    if (!*end && n >= 1 && n <= 256) return static_cast<unsigned>(n);
  }
  return std::max(1u, std::thread::hardware_concurrency());
}

ThreadPool::ThreadPool(unsigned threads, std::size_t queueLimit)
    : queueLimit_(queueLimit ? queueLimit : 4 * std::size_t{std::max(1u, threads)}) {
  threads = std::max(1u, threads);
  workers_.reserve(threads);
  for (unsigned i = 0; i < threads; ++i) workers_.emplace_back([this] { work(); });
}

ThreadPool::~ThreadPool() {
  {
    std::lock_guard lock(mutex_);
    // Set under the lock, so a worker about to sleep cannot miss it.
    ending_ = true;
  }
  ready_.notify_all();
  for (std::thread& t : workers_) t.join();
}

void ThreadPool::push(std::function<void()> job) {
  std::unique_lock lock(mutex_);
  room_.wait(lock, [this] { return queue_.size() < queueLimit_; });
  queue_.push_back(std::move(job));
  lock.unlock();
  ready_.notify_one();
}

void ThreadPool::work() {
  for (;;) {
    std::unique_lock lock(mutex_);
    ready_.wait(lock, [this] { return ending_ || !queue_.empty(); });
    // Empty here means the pool is ending; jobs still queued run first.
    if (queue_.empty()) return;
    std::function<void()> job = std::move(queue_.front());
    queue_.pop_front();
    lock.unlock();
    room_.notify_one();
    // Run unlocked, so other workers can take jobs meanwhile.
    job();
  }
}

}  // namespace qf::native
