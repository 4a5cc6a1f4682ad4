/*
 * Chains photos greedily by look. The start is the photo with the smallest sum of distances to the
 * others; each step then appends the nearest untaken one, and photos without a look go last.
 */
#include "engine/style/look_order.h"

#include <limits>

namespace qf::style {

std::vector<int> lookOrder(const std::vector<std::optional<LookVector>>& looks) {
  std::vector<int> with, without, order;
  for (int i = 0; i < static_cast<int>(looks.size()); ++i) (looks[size_t(i)] ? with : without).push_back(i);
  if (with.size() < 3) {
    for (int i = 0; i < static_cast<int>(looks.size()); ++i) order.push_back(i);
    return order;
  }
  // Only indices from `with` may come here, since both optionals are dereferenced unchecked.
  auto d = [&](int a, int b) { return lookDistance(*looks[size_t(a)], *looks[size_t(b)]); };
  size_t first = 0;
  double best = std::numeric_limits<double>::infinity();
  for (size_t k = 0; k < with.size(); ++k) {
    double sum = 0;
    for (int j : with) sum += d(with[k], j);
    // Strict comparison: on a tie the earlier photo starts the chain.
    if (sum < best) best = sum, first = k;
  }
  std::vector<bool> taken(with.size(), false);
  taken[first] = true;
  order.push_back(with[first]);
  for (size_t n = 1; n < with.size(); ++n) {
    // next and k are positions in `with`, not in looks.
    size_t next = 0;
    double nearest = std::numeric_limits<double>::infinity();
    for (size_t k = 0; k < with.size(); ++k)
      if (!taken[k] && d(order.back(), with[k]) < nearest) nearest = d(order.back(), with[k]), next = k;
    taken[next] = true;
    order.push_back(with[next]);
  }
  order.insert(order.end(), without.begin(), without.end());
  return order;
}

}  // namespace qf::style
