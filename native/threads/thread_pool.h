#pragma once
// A fixed set of worker threads taking tasks from a bounded queue, for the
// native work that waits on the cores (decoding, drawing, encoding). Tasks
// run in the order they were queued; one queued after the tasks it waits for
// can never wait on a task that no worker will reach, so chains of tasks
// need no more threads than one.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

namespace qf::native {

// The number of workers native work uses: $QUIREFOLD_THREADS when it is a
// number from 1 to 256, else one per core.
unsigned defaultThreads();

class ThreadPool {
 public:
  // `queueLimit` 0: four tasks a worker wait in the queue at most.
  explicit ThreadPool(unsigned threads = defaultThreads(), std::size_t queueLimit = 0);
  // Runs what is queued, then joins the workers.
  ~ThreadPool();
  ThreadPool(const ThreadPool&) = delete;
  ThreadPool& operator=(const ThreadPool&) = delete;

  unsigned size() const { return static_cast<unsigned>(workers_.size()); }

  // Queues `task`, waiting while the queue is full; its result, or what it
  // threw, comes out of the future. Not to be called from a task: a full
  // queue would wait for the worker that is waiting.
  template <class F>
  auto submit(F&& task) -> std::future<std::invoke_result_t<std::decay_t<F>>> {
    using R = std::invoke_result_t<std::decay_t<F>>;
    auto job = std::make_shared<std::packaged_task<R()>>(std::forward<F>(task));
    std::future<R> result = job->get_future();
    push([job] { (*job)(); });
    return result;
  }

 private:
  void push(std::function<void()> job);
  void work();

  std::size_t queueLimit_;
  std::mutex mutex_;
  std::condition_variable ready_;  // a job was queued, or the pool is ending
  std::condition_variable room_;   // the queue has room again
  std::deque<std::function<void()>> queue_;
  bool ending_ = false;
  std::vector<std::thread> workers_;
};

}  // namespace qf::native
