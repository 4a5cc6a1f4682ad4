/*
 * Puts its own malloc family in front of glibc's, forwarding each call and keeping a running total
 * of usable bytes. Gains can raise the peak, while frees lower only the total. A reading is the
 * peak less the total at the last reset: 100 held then and 160 at the highest gives 60.
 */
#include "native/testing/allocation_peak.h"

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

// glibc's own allocator under the names it exports for programs that put
// theirs in front of it.
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void __libc_free(void*);
}

namespace {

std::atomic<long> held{0}, peak{0}, base{0};

void gained(void* p) {
  if (!p) return;
  const long now = held += static_cast<long>(malloc_usable_size(p));
  long seen = peak.load();
  // A failed exchange reloads `seen`, so the loop also ends when another thread has stored a
  // higher peak.
  while (now > seen && !peak.compare_exchange_weak(seen, now)) {
  }
}

void lost(void* p) {
  if (p) held -= static_cast<long>(malloc_usable_size(p));
}

}  // namespace

extern "C" {

void* malloc(std::size_t n) {
  void* p = __libc_malloc(n);
  gained(p);
  return p;
}

void* calloc(std::size_t count, std::size_t n) {
  void* p = __libc_calloc(count, n);
  gained(p);
  return p;
}

void* realloc(void* old, std::size_t n) {
  // Read before the call, as the old block may be gone after it.
  const long before = old ? static_cast<long>(malloc_usable_size(old)) : 0;
  void* p = __libc_realloc(old, n);
  if (p) {
    held -= before;
    gained(p);
  } else if (old && n == 0) {
    // Null for size 0 means the old block was freed; after a failed growth it is still held and
    // stays counted.
    held -= before;
  }
  return p;
}

void* memalign(std::size_t alignment, std::size_t n) {
  void* p = __libc_memalign(alignment, n);
  gained(p);
  return p;
}

void* aligned_alloc(std::size_t alignment, std::size_t n) { return memalign(alignment, n); }

int posix_memalign(void** out, std::size_t alignment, std::size_t n) {
  void* p = memalign(alignment, n);
  if (!p) return ENOMEM;
  *out = p;
  return 0;
}

void free(void* p) {
  // The size can only be asked while the block is live.
  lost(p);
  __libc_free(p);
}

}  // extern "C"

namespace qf::native::testing {

void resetAllocationPeak() {
  base = held.load();
  peak = base.load();
}

std::size_t allocationPeak() { return static_cast<std::size_t>(std::max(0L, peak.load() - base.load())); }

}  // namespace qf::native::testing
