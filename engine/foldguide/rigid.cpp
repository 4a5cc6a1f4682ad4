/*
 * Vector and rigid motion arithmetic in which a motion turns a point first and then shifts it.
 * Products apply their right-hand factor first, and rotationAbout and the poses built from these
 * functions depend on that order. The matrix must stay a pure rotation, because inverse() and
 * axisAngle() both rely on it.
 */
#include "engine/foldguide/rigid.h"

#include <algorithm>
#include <cmath>

namespace qf::foldguide {

Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3 operator*(double k, Vec3 a) { return {k * a.x, k * a.y, k * a.z}; }
double dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3 cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
Vec3 normalised(Vec3 a) {
  double n = std::sqrt(dot(a, a));
  // A zero vector comes back unchanged, which avoids dividing by zero.
  return n > 0 ? (1.0 / n) * a : a;
}

Vec3 Rigid::turn(Vec3 v) const {
  return {r[0] * v.x + r[1] * v.y + r[2] * v.z, r[3] * v.x + r[4] * v.y + r[5] * v.z,
          r[6] * v.x + r[7] * v.y + r[8] * v.z};
}

Vec3 Rigid::apply(Vec3 p) const { return turn(p) + t; }

Rigid Rigid::inverse() const {
  Rigid m;
  m.r = {r[0], r[3], r[6], r[1], r[4], r[7], r[2], r[5], r[8]};
  // Undoing R·p + t gives Rᵀ·q - Rᵀ·t, so the shift must be turned by the transpose set just
  // above.
  m.t = -1.0 * m.turn(t);
  return m;
}

Rigid operator*(const Rigid& a, const Rigid& b) {
  Rigid m;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      m.r[static_cast<size_t>(i * 3 + j)] = a.r[static_cast<size_t>(i * 3)] * b.r[static_cast<size_t>(j)] +
                                            a.r[static_cast<size_t>(i * 3 + 1)] * b.r[static_cast<size_t>(3 + j)] +
                                            a.r[static_cast<size_t>(i * 3 + 2)] * b.r[static_cast<size_t>(6 + j)];
  m.t = a.apply(b.t);
  return m;
}

Rigid translation(Vec3 t) {
  Rigid m;
  m.t = t;
  return m;
}

Rigid rotation(Vec3 axis, double radians) {
  // The axis must not be zero, or the matrix below shrinks to cos(radians) times the identity and
  // is no rotation.
  Vec3 k = normalised(axis);
  double c = std::cos(radians), s = std::sin(radians), v = 1 - c;
  Rigid m;
  // Rodrigues' formula, row by row. A quarter turn about z has c = 0 and s = 1 and takes (1, 0, 0)
  // to (0, 1, 0).
  m.r = {c + k.x * k.x * v,       k.x * k.y * v - k.z * s, k.x * k.z * v + k.y * s,
         k.y * k.x * v + k.z * s, c + k.y * k.y * v,       k.y * k.z * v - k.x * s,
         k.z * k.x * v - k.y * s, k.z * k.y * v + k.x * s, c + k.z * k.z * v};
  return m;
}

Rigid rotationAbout(Vec3 point, Vec3 axis, double radians) {
  return translation(point) * rotation(axis, radians) * translation(-1.0 * point);
}

AxisAngle axisAngle(const Rigid& m) {
  const auto& r = m.r;
  // The diagonal of a rotation sums to 1 + 2 cos(angle), so a quarter turn gives 0 here. Rounding
  // can push the value just past 1 or -1, where acos would return NaN, hence the clamp.
  double c = std::clamp((r[0] + r[4] + r[8] - 1) / 2, -1.0, 1.0);
  double angle = std::acos(c);
  if (angle < 1e-9) return {};
  // These differences equal 2 sin(angle) times the axis. They give its direction with the right
  // sign, but vanish near a half turn.
  Vec3 axis{r[7] - r[5], r[3] - r[1], r[2] - r[6]};
  if (std::sqrt(dot(axis, axis)) > 1e-6) return {normalised(axis), angle};
  // A half turn: the axis comes from the diagonal, its signs from the
  // off-diagonal sums of its largest component.
  double xx = std::sqrt(std::max(0.0, (r[0] + 1) / 2)), yy = std::sqrt(std::max(0.0, (r[4] + 1) / 2)),
         zz = std::sqrt(std::max(0.0, (r[8] + 1) / 2));
  // Dividing by the largest component keeps the divisor well away from zero. A half turn about y
  // has the diagonal -1, 1, -1, so yy is 1 and the axis (0, 1, 0).
  if (xx >= yy && xx >= zz) {
    axis = {xx, (r[1] + r[3]) / (4 * xx), (r[2] + r[6]) / (4 * xx)};
  } else if (yy >= zz) {
    axis = {(r[1] + r[3]) / (4 * yy), yy, (r[5] + r[7]) / (4 * yy)};
  } else {
    axis = {(r[2] + r[6]) / (4 * zz), (r[5] + r[7]) / (4 * zz), zz};
  }
  return {normalised(axis), angle};
}

}  // namespace qf::foldguide
