#pragma once
// The bookkeeping of filtered copies (a photo scaled to a working width and
// passed through a stack's look), shared by the page and the native drawing:
// which width to make, which kept copy a drawing uses, the pixel budget with
// its least-recently-used eviction, pins that keep a side's copies alive
// while it is drawn, and the queue of copies to make. It holds no pixels:
// the caller keeps them by (photo, copy key) and frees what it is told to.
#include <cstdint>
#include <deque>
#include <list>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace qf::looks {

inline constexpr long long kCopyBudget = 48'000'000;  // pixels of all copies together
inline constexpr size_t kCopiesPerPhoto = 2;
inline constexpr int kFirstCopyWidth = 512;

// The width to make: from 512, doubled while below 1.1 × need and below the
// photo's width; on screen at most max(2048, the preview's width); never
// above the photo's width.
int copyWidth(double need, int naturalWidth, bool screen, int previewWidth = 0);
// max(1, round(h × width / w)).
int copyHeight(int naturalWidth, int naturalHeight, int width);
// The stack's key, a bar, the width.
std::string copyKey(const std::string& stackKey, int width);

struct CopyRef {
  std::string photo, key;
  bool operator<(const CopyRef& o) const { return photo != o.photo ? photo < o.photo : key < o.key; }
  bool operator==(const CopyRef&) const = default;
};

enum class CopyMode { Screen, Now, AnySize };

// What a drawing should do for one photo under one stack.
struct CopyChoice {
  std::optional<CopyRef> use;   // the kept copy to draw, or none (draw unfiltered)
  bool make = false;            // make the wanted copy now (Now and AnySize modes)
  bool queued = false;          // a job for the wanted copy was queued (Screen)
  CopyRef wanted;               // the copy of the right width
  int width = 0;
};

struct CopyJob {
  CopyRef copy;
  std::string stackKey;
  int width = 0;
};

class CopyCache {
 public:
  explicit CopyCache(long long budget = kCopyBudget) : budget_(budget) {}

  // The copy to draw: a pinned one (any size), the exact one, then by mode.
  CopyChoice choose(const std::string& photo, const std::string& stackKey, double need, int naturalWidth,
                    int previewWidth, CopyMode mode);

  // Keeps a made copy; answers the copies to free now (over two for the
  // photo, or over the budget, least recently used first, never a pinned one
  // nor the one just kept).
  std::vector<CopyRef> keep(const CopyRef& copy, long long pixels);
  // Forgets a copy; answers it when it may be freed now (not pinned).
  std::vector<CopyRef> drop(const CopyRef& copy);
  // Forgets every copy (after a look was applied); answers those to free now.
  std::vector<CopyRef> dropAll();

  bool has(const CopyRef& copy) const;
  long long total() const { return total_; }
  size_t count() const { return order_.size(); }
  // The photo's kept copies' keys, least recently used first.
  std::vector<std::string> copiesOf(const std::string& photo) const;

  // Pins copies while a side is drawn; unpin answers the copies dropped
  // meanwhile that may be freed now.
  int pin(const std::vector<CopyRef>& copies);
  std::vector<CopyRef> unpin(int pin);
  bool pinned(const CopyRef& copy) const;

  // The queue: at most one job per copy, the front ones first.
  bool queue(const CopyJob& job, bool front = false);
  std::optional<CopyJob> nextJob();
  void clearQueue() { jobs_.clear(); }
  size_t queued() const { return jobs_.size(); }

  // The look a screen picture last drew from a real copy.
  const std::string& lastShown() const { return lastShown_; }

 private:
  struct Kept {
    CopyRef copy;
    long long pixels = 0;
  };
  long long budget_;
  long long total_ = 0;
  std::list<Kept> order_;  // every kept copy, least recently used first
  std::map<int, std::vector<CopyRef>> pins_;
  int nextPin_ = 1;
  std::set<CopyRef> waiting_;  // dropped while pinned
  std::deque<CopyJob> jobs_;
  std::string lastShown_;

  std::list<Kept>::iterator find(const CopyRef& copy);
  void touch(std::list<Kept>::iterator it);
  std::vector<CopyRef> forget(std::list<Kept>::iterator it);
};

}  // namespace qf::looks
