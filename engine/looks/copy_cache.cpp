/*
 * Decides which filtered copy a drawing uses and which copies the caller may free, working only
 * with names and pixel counts. A caller asks choose, makes a copy when told to or when nextJob
 * hands one out, and reports it to keep, whose answer lists what to free. Evictions and drops go
 * through forget, which parks pinned copies in waiting_ until unpin releases them.
 */
#include "engine/looks/copy_cache.h"

#include <algorithm>
#include <cmath>

namespace qf::looks {

int copyWidth(double need, int naturalWidth, bool screen, int previewWidth) {
  // A need of 500 asks for 550, so 512 doubles to 1024. The limits below come after the doubling,
  // so the result need not be a power of two: a photo 3500 wide gives 3500 for a need of 3000.
  int w = kFirstCopyWidth;
  while (w < 1.1 * need && w < naturalWidth) w *= 2;
  if (screen) w = std::min(w, std::max(2048, previewWidth));
  return std::max(1, std::min(w, naturalWidth));
}

int copyHeight(int naturalWidth, int naturalHeight, int width) {
  if (naturalWidth <= 0) return 1;
  // 6000 × 4000 at width 512 gives 341.33, so 341. A very flat photo would round to 0 and is held
  // at 1.
  return std::max(1, static_cast<int>(std::lround(static_cast<double>(naturalHeight) * width / naturalWidth)));
}

std::string copyKey(const std::string& stackKey, int width) { return stackKey + "|" + std::to_string(width); }

namespace {

// The stack key and width a copy key is made of.
std::string stackOf(const std::string& key) { return key.substr(0, key.rfind('|')); }
// Searches from the end because the width follows the last bar; a stack key may then contain bars
// of its own.
int widthOf(const std::string& key) { return std::atoi(key.c_str() + key.rfind('|') + 1); }

}  // namespace

std::list<CopyCache::Kept>::iterator CopyCache::find(const CopyRef& copy) {
  return std::find_if(order_.begin(), order_.end(), [&](const Kept& k) { return k.copy == copy; });
}

// Splicing relinks the node at the recent end without copying it, so iterators stay valid.
void CopyCache::touch(std::list<Kept>::iterator it) { order_.splice(order_.end(), order_, it); }

bool CopyCache::has(const CopyRef& copy) const {
  return std::any_of(order_.begin(), order_.end(), [&](const Kept& k) { return k.copy == copy; });
}

std::vector<std::string> CopyCache::copiesOf(const std::string& photo) const {
  std::vector<std::string> keys;
  for (const Kept& k : order_)
    if (k.copy.photo == photo) keys.push_back(k.copy.key);
  return keys;
}

bool CopyCache::pinned(const CopyRef& copy) const {
  // A copy may be in several pins at once and counts as pinned until the last of them is gone.
  for (const auto& [id, copies] : pins_)
    if (std::find(copies.begin(), copies.end(), copy) != copies.end()) return true;
  return false;
}

CopyChoice CopyCache::choose(const std::string& photo, const std::string& stackKey, double need, int naturalWidth,
                             int previewWidth, CopyMode mode) {
  CopyChoice c;
  c.width = copyWidth(need, naturalWidth, mode == CopyMode::Screen, previewWidth);
  c.wanted = {photo, copyKey(stackKey, c.width)};
  auto ofStack = [&](const Kept& k) { return k.copy.photo == photo && stackOf(k.copy.key) == stackKey; };
  // Searches the pins rather than order_, because a pinned copy that was dropped has left order_
  // but has not been given up for freeing yet.
  if (mode == CopyMode::AnySize)
    for (const auto& [id, copies] : pins_)
      for (const CopyRef& p : copies)
        if (p.photo == photo && stackOf(p.key) == stackKey) {
          c.use = p;
          return c;
        }
  if (auto it = find(c.wanted); it != order_.end()) {
    touch(it);
    if (mode == CopyMode::Screen) lastShown_ = stackKey;
    c.use = c.wanted;
    return c;
  }
  if (mode == CopyMode::AnySize)
    for (const Kept& k : order_)
      if (ofStack(k)) {
        c.use = k.copy;
        return c;
      }
  // Outside Screen mode nothing is queued; the caller makes the copy itself and hands it to keep.
  if (mode != CopyMode::Screen) {
    c.make = true;
    return c;
  }
  // Takes the narrowest copy that is wide enough: for a wanted 1024 with 2048 and 4096 kept, the
  // 2048 one.
  auto wider = order_.end();
  for (auto it = order_.begin(); it != order_.end(); ++it)
    if (ofStack(*it) && widthOf(it->copy.key) >= c.width &&
        (wider == order_.end() || widthOf(it->copy.key) < widthOf(wider->copy.key)))
      wider = it;
  if (wider != order_.end()) {
    c.use = wider->copy;
    touch(wider);
    lastShown_ = stackKey;
    return c;
  }
  // False when the job is already waiting. Copies of this stack found below are all narrower than
  // wanted, and they stand in without being touched or recorded in lastShown_.
  c.queued = queue({c.wanted, stackKey, c.width});
  for (auto it = order_.rbegin(); it != order_.rend(); ++it)
    if (ofStack(*it)) {
      c.use = it->copy;
      return c;
    }
  // With no copy of this stack, the photo keeps the look last shown on screen instead of flashing
  // unfiltered.
  if (!lastShown_.empty())
    for (auto it = order_.rbegin(); it != order_.rend(); ++it)
      if (it->copy.photo == photo && stackOf(it->copy.key) == lastShown_) {
        c.use = it->copy;
        return c;
      }
  return c;
}

std::vector<CopyRef> CopyCache::forget(std::list<Kept>::iterator it) {
  // Copied first, since erasing the node destroys the original.
  const CopyRef copy = it->copy;
  total_ -= it->pixels;
  order_.erase(it);
  if (pinned(copy)) {
    // The pixels have already left total_, although the caller must hold them until unpin answers
    // this copy.
    waiting_.insert(copy);
    return {};
  }
  return {copy};
}

std::vector<CopyRef> CopyCache::keep(const CopyRef& copy, long long pixels) {
  std::vector<CopyRef> free;
  // Keeping the same copy again replaces its entry, so its pixels are not counted twice and it
  // becomes the most recent.
  if (auto old = find(copy); old != order_.end()) {
    total_ -= old->pixels;
    order_.erase(old);
  }
  order_.push_back({copy, pixels});
  total_ += pixels;
  auto add = [&](std::vector<CopyRef> v) { free.insert(free.end(), v.begin(), v.end()); };
  // Over two copies of this photo: its least recently used ones go (pinned
  // ones stay until their side is drawn).
  for (auto it = order_.begin(); copiesOf(copy.photo).size() > kCopiesPerPhoto && it != std::prev(order_.end());) {
    // Taken before forget, which erases the node it points to.
    auto next = std::next(it);
    if (it->copy.photo == copy.photo && !pinned(it->copy)) add(forget(it));
    it = next;
  }
  // Stops before the last entry, the copy just kept, so total_ can stay above the budget when that
  // copy is too large or the others are pinned.
  for (auto it = order_.begin(); total_ > budget_ && it != std::prev(order_.end());) {
    auto next = std::next(it);
    if (!pinned(it->copy)) add(forget(it));
    it = next;
  }
  return free;
}

std::vector<CopyRef> CopyCache::drop(const CopyRef& copy) {
  auto it = find(copy);
  if (it == order_.end()) return {};
  return forget(it);
}

std::vector<CopyRef> CopyCache::dropAll() {
  std::vector<CopyRef> free;
  while (!order_.empty()) {
    auto v = forget(order_.begin());
    free.insert(free.end(), v.begin(), v.end());
  }
  return free;
}

int CopyCache::pin(const std::vector<CopyRef>& copies) {
  pins_[nextPin_] = copies;
  return nextPin_++;
}

std::vector<CopyRef> CopyCache::unpin(int id) {
  // The pin goes first, so the check below sees only the pins that remain. An unknown id removes
  // nothing.
  pins_.erase(id);
  std::vector<CopyRef> free;
  for (auto it = waiting_.begin(); it != waiting_.end();) {
    if (!pinned(*it)) {
      free.push_back(*it);
      it = waiting_.erase(it);
    } else {
      ++it;
    }
  }
  return free;
}

bool CopyCache::queue(const CopyJob& job, bool front) {
  // A repeated job is refused even with front set; the waiting one keeps its place.
  if (std::any_of(jobs_.begin(), jobs_.end(), [&](const CopyJob& j) { return j.copy == job.copy; })) return false;
  if (front) jobs_.push_front(job);
  else jobs_.push_back(job);
  return true;
}

std::optional<CopyJob> CopyCache::nextJob() {
  if (jobs_.empty()) return std::nullopt;
  CopyJob j = jobs_.front();
  // Once handed out, the job no longer blocks queue from accepting the same copy.
  jobs_.pop_front();
  return j;
}

}  // namespace qf::looks
