#pragma once
// A run of work items done several at a time and taken in their order: each
// item is started on the calling thread (where it may queue tasks on a pool
// and answer a future), at most `ahead` of them unfinished at once, so the
// memory in flight stays bounded whatever the count; results are handed to
// `take` on the calling thread in the order of the items, so what comes out
// does not depend on how many threads did the work.
#include <cstddef>
#include <deque>
#include <future>
#include <utility>

namespace qf::native {

// `start(i)` answers a std::future<T>; `take(i, T&&)` gets its value. What a
// task threw is thrown again from here, once the items started are done
// (they may refer to what the caller is about to let go).
template <class Start, class Take>
void inOrder(std::size_t count, std::size_t ahead, Start start, Take take) {
  using Future = decltype(start(std::size_t{0}));
  std::deque<Future> pending;
  struct Drain {
    std::deque<Future>& pending;
    ~Drain() {
      for (Future& f : pending)
        if (f.valid()) f.wait();
    }
  } drain{pending};
  std::size_t started = 0;
  for (std::size_t i = 0; i < count; ++i) {
    while (started < count && pending.size() < (ahead ? ahead : 1)) pending.push_back(start(started++));
    auto value = pending.front().get();
    pending.pop_front();
    take(i, std::move(value));
  }
}

}  // namespace qf::native
