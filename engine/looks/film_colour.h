#pragma once
// The film colour model: one colour through a small model of a film stock
// (exposure and white balance in linear light, colour in OKLab, a
// shouldered tone curve, split toning). Evaluated only to bake tables.
#include <array>
#include <vector>

#include "engine/looks/colour_space.h"
#include "engine/looks/look_params.h"

namespace qf::looks {

// A film look made ready for the many colours of a table: each channel's
// tone curve worked out once, within a few millionths of evaluating it
// every time (far below one 8-bit level).
class FilmColour {
 public:
  explicit FilmColour(const LookParams& p);
  // A colour in linear light (tables decode their grid values once) to
  // gamma-encoded 0 … 1.
  Rgb operator()(const Rgb& linear) const;

 private:
  double toneOf(double v, size_t channel) const;
  LookParams p_;
  std::array<std::vector<double>, 3> tone_;
};

}  // namespace qf::looks
