#include "engine/looks/pixel_table.h"

#include <algorithm>
#include <array>
#include <cmath>

#if defined(__SSE2__) || defined(__wasm_simd128__)
#include <emmintrin.h>
#define QF_VECTOR 1
#endif

namespace qf::looks {

namespace {

constexpr int kCells = kGrid - 1;  // 32 cells along each axis
constexpr int kFixed = 64;         // table values as level × 64
constexpr int kWeight = 256;       // red fractions in 1/256

// Per 8-bit value: its cell and the fraction within it, x = v·32/255.
struct Steps {
  std::array<int, 256> cell{};
  std::array<float, 256> frac{};
  std::array<double, 256> fracExact{};
  std::array<std::int32_t, 256> redWeights{};  // (256 − f, f) as two 16-bit halves
  Steps() {
    for (int v = 0; v < 256; ++v) {
      const double x = v * 32.0 / 255.0;
      const int i = std::min(31, static_cast<int>(std::floor(x)));
      cell[static_cast<size_t>(v)] = i;
      fracExact[static_cast<size_t>(v)] = x - i;
      frac[static_cast<size_t>(v)] = static_cast<float>(x - i);
      const int f = static_cast<int>(std::lround((x - i) * kWeight));
      redWeights[static_cast<size_t>(v)] = (kWeight - f) | (f << 16);
    }
  }
};
const Steps& steps() {
  static const Steps s;
  return s;
}

size_t at(int r, int g, int b) { return ((static_cast<size_t>(b) * kGrid + g) * kGrid + r) * 3; }

std::uint8_t level(double v) { return static_cast<std::uint8_t>(std::clamp(std::nearbyint(v), 0.0, 255.0)); }

}  // namespace

PixelTable::PixelTable(const ColourTable& stack) : table_(stack) {
  pairs_.assign(static_cast<size_t>(kCells) * kGrid * kGrid * 8, 0);
  auto fixed = [](float v) {
    return static_cast<std::int16_t>(std::clamp(std::lround(v * kFixed), 0L, 255L * kFixed));
  };
  size_t o = 0;
  for (int b = 0; b < kGrid; ++b)
    for (int g = 0; g < kGrid; ++g)
      for (int r = 0; r < kCells; ++r, o += 8)
        for (size_t c = 0; c < 3; ++c) {
          pairs_[o + 2 * c] = fixed(stack[at(r, g, b) + c]);
          pairs_[o + 2 * c + 1] = fixed(stack[at(r + 1, g, b) + c]);
        }
}

void PixelTable::applyScalar(std::uint8_t* px, size_t pixels) const {
  const Steps& s = steps();
  for (size_t p = 0; p < pixels; ++p, px += 4) {
    const size_t ri = static_cast<size_t>(px[0]), gi = static_cast<size_t>(px[1]), bi = static_cast<size_t>(px[2]);
    const int r = s.cell[ri], g = s.cell[gi], b = s.cell[bi];
    const double fr = s.fracExact[ri], fg = s.fracExact[gi], fb = s.fracExact[bi];
    for (size_t c = 0; c < 3; ++c) {
      auto v = [&](int dr, int dg, int db) { return static_cast<double>(table_[at(r + dr, g + dg, b + db) + c]); };
      auto lr = [&](int dg, int db) { return v(0, dg, db) + (v(1, dg, db) - v(0, dg, db)) * fr; };
      const double c0 = lr(0, 0) + (lr(1, 0) - lr(0, 0)) * fg;
      const double c1 = lr(0, 1) + (lr(1, 1) - lr(0, 1)) * fg;
      px[c] = level(c0 + (c1 - c0) * fb);
    }
  }
}

#ifdef QF_VECTOR

namespace {

// One pixel's red, green, blue (as 32-bit integers) from the pair table.
inline __m128i onePixel(const std::int16_t* pairs, const Steps& s, const std::uint8_t* px) {
  const size_t g = static_cast<size_t>(px[1]), b = static_cast<size_t>(px[2]);
  const std::int16_t* cell =
      pairs + (static_cast<size_t>(s.cell[px[0]]) + static_cast<size_t>(kCells) *
                                                        (static_cast<size_t>(s.cell[g]) +
                                                         static_cast<size_t>(kGrid) * static_cast<size_t>(s.cell[b]))) *
                  8;
  constexpr size_t up = kCells * 8, back = kCells * kGrid * 8;
  const __m128i w = _mm_set1_epi32(s.redWeights[px[0]]);
  auto red = [&](const std::int16_t* q) {
    return _mm_cvtepi32_ps(_mm_madd_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(q)), w));
  };
  const __m128 a00 = red(cell), a10 = red(cell + up), a01 = red(cell + back), a11 = red(cell + back + up);
  const __m128 fg = _mm_set1_ps(s.frac[g]), fb = _mm_set1_ps(s.frac[b]);
  const __m128 c0 = _mm_add_ps(a00, _mm_mul_ps(_mm_sub_ps(a10, a00), fg));
  const __m128 c1 = _mm_add_ps(a01, _mm_mul_ps(_mm_sub_ps(a11, a01), fg));
  const __m128 c = _mm_add_ps(c0, _mm_mul_ps(_mm_sub_ps(c1, c0), fb));
  // Rounds to the nearest, ties to even (the default rounding mode).
  return _mm_cvtps_epi32(_mm_mul_ps(c, _mm_set1_ps(1.0f / (kFixed * kWeight))));
}

}  // namespace

void PixelTable::apply(std::uint8_t* px, size_t pixels) const {
  const Steps& s = steps();
  const std::int16_t* pairs = pairs_.data();
  const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  size_t p = 0;
  for (; p + 2 <= pixels; p += 2, px += 8) {
    const __m128i a = onePixel(pairs, s, px), b = onePixel(pairs, s, px + 4);
    const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(a, b), _mm_setzero_si128());
    const __m128i old = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(px));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(px), _mm_or_si128(_mm_andnot_si128(alpha, bytes), _mm_and_si128(old, alpha)));
  }
  if (p < pixels) applyScalar(px, pixels - p);
}

#else

void PixelTable::apply(std::uint8_t* px, size_t pixels) const { applyScalar(px, pixels); }

#endif

}  // namespace qf::looks
