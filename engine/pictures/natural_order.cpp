#include "engine/pictures/natural_order.h"

namespace qf::pictures {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

char folded(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Compares the digit runs starting at a[i] and b[j] by value, whatever their
// length (no overflow on long runs), and moves both past them.
int compareNumbers(std::string_view a, size_t& i, std::string_view b, size_t& j) {
  while (i < a.size() && a[i] == '0') ++i;
  while (j < b.size() && b[j] == '0') ++j;
  size_t si = i, sj = j;
  while (i < a.size() && isDigit(a[i])) ++i;
  while (j < b.size() && isDigit(b[j])) ++j;
  size_t li = i - si, lj = j - sj;
  if (li != lj) return li < lj ? -1 : 1;
  for (size_t k = 0; k < li; ++k)
    if (a[si + k] != b[sj + k]) return a[si + k] < b[sj + k] ? -1 : 1;
  return 0;
}

}  // namespace

int naturalCompare(std::string_view a, std::string_view b) {
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (isDigit(a[i]) && isDigit(b[j])) {
      if (int c = compareNumbers(a, i, b, j)) return c;
      continue;
    }
    char x = folded(a[i]), y = folded(b[j]);
    if (x != y) return static_cast<unsigned char>(x) < static_cast<unsigned char>(y) ? -1 : 1;
    ++i;
    ++j;
  }
  if (i < a.size() || j < b.size()) return i < a.size() ? 1 : -1;
  if (a == b) return 0;
  return a < b ? -1 : 1;
}

}  // namespace qf::pictures
