#pragma once
// Nearest-point search over a fixed set of points on the globe. Points are
// kept as unit vectors, so the straight-line distance the tree compares
// orders them exactly as the distance along the surface does, across the
// date line and at the poles alike.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace qf::geo {

using Vec3 = std::array<float, 3>;

inline constexpr double kPi = 3.14159265358979323846;

Vec3 unitVector(double latDeg, double lonDeg);

class KdTree {
 public:
  KdTree() = default;
  // Built once; the points are copied and reordered into the tree's layout.
  explicit KdTree(const std::vector<Vec3>& points);

  // The index (into the points given) of the point nearest `p`, none when the tree is empty.
  std::optional<std::uint32_t> nearest(const Vec3& p) const;

  size_t bytes() const { return nodes_.capacity() * sizeof(Node); }

 private:
  struct Node {
    Vec3 p;
    std::uint32_t index;
    std::uint8_t axis;
  };
  void build(size_t from, size_t to);
  void search(size_t from, size_t to, const Vec3& p, std::uint32_t& best, float& bestD) const;

  // A balanced tree laid out in place: the middle of a range is its node,
  // the halves before and after it its subtrees.
  std::vector<Node> nodes_;
};

}  // namespace qf::geo
