#pragma once
// A photo's look, not its content: tone, contrast, colour, warmth, split
// toning and palette, measured in CIELAB on a small copy, and the weighted
// vector whose distances say how alike two looks are.
#include <array>
#include <cstdint>
#include <span>

namespace qf::style {

struct PaletteBin {
  double share = 0;                    // of the total weight
  double weight = 0;                   // the bin's own weight, per pixel
  std::array<double, 3> rgb{0, 0, 0};  // weighted mean 8-bit colour
};

// 12 hue bins of 30° for coloured pixels, then the grey bin.
inline constexpr int kPaletteBins = 13;

struct LookFeatures {
  double Lm = 0, Ls = 0, p02 = 0, p98 = 0;
  double Cm = 0, Cs = 0, am = 0, bm = 0;
  double sa = 0, sb = 0, ha = 0, hb = 0;
  double mono = 0, sharp = 0;
  std::array<PaletteBin, kPaletteBins> palette{};
};

inline constexpr int kLookVectorSize = 26;
using LookVector = std::array<double, kLookVectorSize>;

// Every pixel of a w × h RGBA picture (alpha ignored).
LookFeatures lookFeatures(std::span<const std::uint8_t> rgba, int w, int h);
LookVector lookVector(const LookFeatures& f);
double lookDistance(const LookVector& a, const LookVector& b);

}  // namespace qf::style
