#pragma once
// Rigid motions of the paper's panels: a rotation and a translation, applied
// to points as R·p + t. Enough for hinges, whose inverse is the transpose.
#include <array>

namespace qf::foldguide {

struct Vec3 {
  double x = 0, y = 0, z = 0;
};

Vec3 operator+(Vec3 a, Vec3 b);
Vec3 operator-(Vec3 a, Vec3 b);
Vec3 operator*(double k, Vec3 a);
double dot(Vec3 a, Vec3 b);
Vec3 cross(Vec3 a, Vec3 b);
Vec3 normalised(Vec3 a);

struct Rigid {
  std::array<double, 9> r{1, 0, 0, 0, 1, 0, 0, 0, 1};  // row-major
  Vec3 t;

  Vec3 apply(Vec3 p) const;
  Vec3 turn(Vec3 v) const;  // the rotation alone, for directions
  Rigid inverse() const;
};

Rigid operator*(const Rigid& a, const Rigid& b);  // b first, then a
Rigid translation(Vec3 t);
// A turn of `radians` about the axis through the origin along `axis`
// (right-handed).
Rigid rotation(Vec3 axis, double radians);
// The same turn about an axis through `point`.
Rigid rotationAbout(Vec3 point, Vec3 axis, double radians);

// The axis and angle of a rotation, so that a turn can be played partly.
struct AxisAngle {
  Vec3 axis{0, 0, 1};
  double angle = 0;
};
AxisAngle axisAngle(const Rigid& m);

}  // namespace qf::foldguide
