/*
 * Turns the editor's position into a page number, and a page number into the one or two pages of
 * its spread.
 */
#include "engine/library/spread_choice.h"

#include <climits>

namespace qf::library {

std::optional<int> pageInView(const std::vector<model::Page>& pages, const EditorSpot& spot) {
  const int count = static_cast<int>(pages.size());
  if (spot.visible && *spot.visible >= 1 && *spot.visible <= count) return *spot.visible;
  int first = INT_MAX;
  for (const model::Page& p : pages) {
    if (p.z != spot.sheet || p.si != spot.side) continue;
    if (spot.panel && p.i == *spot.panel) return p.n;
    // Keeps the smallest number rather than the first found, so the order of pages does not
    // matter.
    if (p.n < first) first = p.n;
  }
  if (first == INT_MAX) return std::nullopt;
  return first;
}

std::vector<int> spreadPages(int n, int count) {
  if (n <= 1 || n >= count) return {n};
  // Rounds down to the even page: 4 and 5 both start at 4.
  int start = n - n % 2;
  if (start + 1 >= count) return {start};
  return {start, start + 1};
}

}  // namespace qf::library
