/*
 * Finds the nearest point in a flat array that is itself the tree. Building puts the median of
 * each range at its middle, and searching works out the same middle again, so no child links are
 * stored and both must split ranges by the same formula. Building reorders the points, so each
 * node carries its index in the caller's list.
 */
#include "engine/geo/kd_tree.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace qf::geo {
namespace {

// Squared distance orders points as the distance does, without the root.
float distance2(const Vec3& a, const Vec3& b) {
  const float x = a[0] - b[0], y = a[1] - b[1], z = a[2] - b[2];
  return x * x + y * y + z * z;
}

}  // namespace

// The z axis runs through the poles: 0, 0 gives (1, 0, 0) and latitude 90 gives z = 1.
Vec3 unitVector(double latDeg, double lonDeg) {
  const double la = latDeg * kPi / 180, lo = lonDeg * kPi / 180;
  return {static_cast<float>(std::cos(la) * std::cos(lo)), static_cast<float>(std::cos(la) * std::sin(lo)),
          static_cast<float>(std::sin(la))};
}

KdTree::KdTree(const std::vector<Vec3>& points) {
  nodes_.reserve(points.size());
  for (size_t i = 0; i < points.size(); ++i) nodes_.push_back({points[i], static_cast<std::uint32_t>(i), 0});
  build(0, nodes_.size());
}

void KdTree::build(size_t from, size_t to) {
  if (to - from <= 1) return;
  // Split across the widest spread, which keeps the cells of a sphere's
  // surface from growing long and thin.
  Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
  for (size_t i = from; i < to; ++i)
    for (int a = 0; a < 3; ++a) {
      lo[a] = std::min(lo[a], nodes_[i].p[a]);
      hi[a] = std::max(hi[a], nodes_[i].p[a]);
    }
  std::uint8_t axis = 0;
  for (std::uint8_t a = 1; a < 3; ++a)
    if (hi[a] - lo[a] > hi[axis] - lo[axis]) axis = a;
  const size_t mid = from + (to - from) / 2;
  // Only the median is put in place; points equal to it on this axis may land on either side.
  std::nth_element(nodes_.begin() + static_cast<long>(from), nodes_.begin() + static_cast<long>(mid),
                   nodes_.begin() + static_cast<long>(to),
                   [axis](const Node& a, const Node& b) { return a.p[axis] < b.p[axis]; });
  nodes_[mid].axis = axis;
  build(from, mid);
  build(mid + 1, to);
}

void KdTree::search(size_t from, size_t to, const Vec3& p, std::uint32_t& best, float& bestD) const {
  if (from >= to) return;
  const size_t mid = from + (to - from) / 2;
  const Node& n = nodes_[mid];
  const float d = distance2(n.p, p);
  // Equal distances go to the lower index, so repeated points don't make the answer depend on the
  // layout.
  if (d < bestD || (d == bestD && n.index < best)) {
    bestD = d;
    best = n.index;
  }
  if (to - from == 1) return;
  const float gap = p[n.axis] - n.p[n.axis];
  const bool left = gap < 0;
  // The query's own side goes first, to shrink bestD before the other side is judged.
  if (left) search(from, mid, p, best, bestD);
  else search(mid + 1, to, p, best, bestD);
  // Nothing across the split is nearer than the gap: with gap 0.2 and bestD 0.01, 0.04 rules that
  // half out. Equality still goes in, for ties.
  if (gap * gap <= bestD) {
    if (left) search(mid + 1, to, p, best, bestD);
    else search(from, mid, p, best, bestD);
  }
}

std::optional<std::uint32_t> KdTree::nearest(const Vec3& p) const {
  if (nodes_.empty()) return std::nullopt;
  std::uint32_t best = std::numeric_limits<std::uint32_t>::max();
  float bestD = std::numeric_limits<float>::max();
  search(0, nodes_.size(), p, best, bestD);
  return best;
}

}  // namespace qf::geo
