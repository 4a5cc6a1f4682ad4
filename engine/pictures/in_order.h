#pragma once
// The bookkeeping of running one job over a list at most n at a time with the
// results in the list's order. The engine starts nothing itself: the page's
// runners ask for the next index, hand back what came of it, and read the
// results once every index has answered.
#include <algorithm>
#include <cstddef>
#include <optional>
#include <vector>

namespace qf::pictures {

template <class T>
class InOrder {
 public:
  // `limit` below 1 counts as 1.
  InOrder(size_t count, size_t limit) : limit_(std::max<size_t>(limit, 1)), results_(count), given_(count, false) {}

  // The next index not yet taken, when fewer than `limit` are running.
  std::optional<size_t> take() {
    if (next_ >= results_.size() || running_ >= limit_) return std::nullopt;
    ++running_;
    return next_++;
  }

  // The result of an index that was taken and has not answered yet; false
  // (and nothing kept) for any other index, so a stray or repeated answer
  // never overwrites a result or frees a runner twice.
  bool put(size_t index, T result) {
    if (index >= next_ || given_[index]) return false;
    results_[index] = std::move(result);
    given_[index] = true;
    --running_;
    ++answered_;
    return true;
  }

  size_t running() const { return running_; }
  bool done() const { return answered_ == results_.size(); }
  // In the list's order; meaningful once done().
  const std::vector<T>& results() const { return results_; }

 private:
  size_t limit_;
  size_t next_ = 0;
  size_t running_ = 0;
  size_t answered_ = 0;
  std::vector<T> results_;
  std::vector<bool> given_;
};

}  // namespace qf::pictures
