/*
 * Recolours four-byte pixels in place, blending the eight table points around each colour along
 * red, then green, then blue. The constructor keeps the table and also repacks it into 16-bit
 * pairs of red neighbours. The vector paths read the pairs, while applyScalar works from the kept
 * table in double precision. apply starts with the widest path the processor offers and hands what
 * is left to the narrower ones. Cells and fractions per 8-bit value are worked out once and
 * shared, and alpha is left as it was.
 */
#include "engine/looks/pixel_table.h"

#include <algorithm>
#include <array>
#include <cmath>

#if defined(__SSE2__) || defined(__wasm_simd128__)
#include <emmintrin.h>

#include "engine/looks/vector_convert.h"
#define QF_VECTOR 1
#endif
#if defined(__x86_64__) && !defined(__wasm__)
#include <immintrin.h>
// Set for every such x86-64 build, whether or not the processor has AVX2; apply asks for that at
// run time.
#define QF_AVX2 1
#endif

namespace qf::looks {

namespace {

constexpr int kCells = kGrid - 1;  // 32 cells along each axis
// The largest level, 255 × 64 = 16320, fits a signed 16-bit number.
constexpr int kFixed = 64;         // table values as level × 64
// The largest weighted sum, 16320 × 256 = 4177920, is below 2^24, so a float holds it exactly.
constexpr int kWeight = 256;       // red fractions in 1/256

// Per 8-bit value: its cell and the fraction within it, x = v·32/255.
struct Steps {
  std::array<int, 256> cell{};
  std::array<float, 256> frac{};
  std::array<double, 256> fracExact{};
  std::array<std::int32_t, 256> redWeights{};  // (256 − f, f) as two 16-bit halves
  Steps() {
    for (int v = 0; v < 256; ++v) {
      // Value 100 gives x of about 12.549: cell 12, fraction 0.549, red weights 115 and 141.
      const double x = v * 32.0 / 255.0;
      // Value 255 lands on x = 32, past the last cell. The cap makes it cell 31 with fraction 1,
      // so the neighbour at cell + 1 is still in the grid.
      const int i = std::min(31, static_cast<int>(std::floor(x)));
      cell[static_cast<size_t>(v)] = i;
      fracExact[static_cast<size_t>(v)] = x - i;
      frac[static_cast<size_t>(v)] = static_cast<float>(x - i);
      const int f = static_cast<int>(std::lround((x - i) * kWeight));
      // The low half weighs the left point and the high half the right one, the same order as in
      // pairs_.
      redWeights[static_cast<size_t>(v)] = (kWeight - f) | (f << 16);
    }
  }
};
const Steps& steps() {
  static const Steps s;
  return s;
}

// Red runs fastest, then green, then blue, with three values to a point: one step in red is 3, in
// green 99, in blue 3267.
size_t at(int r, int g, int b) { return ((static_cast<size_t>(b) * kGrid + g) * kGrid + r) * 3; }

// Clamped before the cast, since a value outside 0 … 255 does not convert properly.
std::uint8_t level(double v) { return static_cast<std::uint8_t>(std::clamp(std::nearbyint(v), 0.0, 255.0)); }

}  // namespace

PixelTable::PixelTable(const ColourTable& stack) : table_(stack) {
  // Eight numbers to an entry: left and right for red, green and blue, then two zeros that fill a
  // 16-byte load. Red needs only 32 entries because each holds its right neighbour; green and blue
  // keep all 33 points.
  pairs_.assign(static_cast<size_t>(kCells) * kGrid * kGrid * 8, 0);
  auto fixed = [](float v) {
    // Without the clamp a table value such as 600 would become 38400 and overflow 16 bits.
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
    // All three inputs are read before the loop, because it overwrites px channel by channel.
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
  // Distances in pairs_ to the same red cell at the next green and the next blue point.
  constexpr size_t up = kCells * 8, back = kCells * kGrid * 8;
  const __m128i w = _mm_set1_epi32(s.redWeights[px[0]]);
  auto red = [&](const std::int16_t* q) {
    // Multiplies eight 16-bit numbers and adds them two by two, which gives left × (256 − f) +
    // right × f for all three colours at once; the fourth sum is 0.
    return _mm_cvtepi32_ps(_mm_madd_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(q)), w));
  };
  const __m128 a00 = red(cell), a10 = red(cell + up), a01 = red(cell + back), a11 = red(cell + back + up);
  const __m128 fg = _mm_set1_ps(s.frac[g]), fb = _mm_set1_ps(s.frac[b]);
  const __m128 c0 = _mm_add_ps(a00, _mm_mul_ps(_mm_sub_ps(a10, a00), fg));
  const __m128 c1 = _mm_add_ps(a01, _mm_mul_ps(_mm_sub_ps(a11, a01), fg));
  // Still carries the factor 64 × 256 from the table and the red weights; the last multiplication
  // takes it out.
  const __m128 c = _mm_add_ps(c0, _mm_mul_ps(_mm_sub_ps(c1, c0), fb));
  // Rounds to the nearest, ties to even (the default rounding mode).
  return roundToInt(_mm_mul_ps(c, _mm_set1_ps(1.0f / (kFixed * kWeight))));
}

#ifdef QF_AVX2

// The processor may lack AVX2: these functions carry it themselves, and
// lambdas would not inherit it.
#define QF_AVX2_TARGET __attribute__((target("avx2,fma")))

// The same index as in onePixel; both must match the order in which the constructor fills pairs_.
QF_AVX2_TARGET inline const std::int16_t* cellOf(const std::int16_t* pairs, const Steps& s, const std::uint8_t* p) {
  return pairs + (static_cast<size_t>(s.cell[p[0]]) +
                  static_cast<size_t>(kCells) *
                      (static_cast<size_t>(s.cell[p[1]]) + static_cast<size_t>(kGrid) * static_cast<size_t>(s.cell[p[2]]))) *
                     8;
}

QF_AVX2_TARGET inline __m256 redPairs(const std::int16_t* a, const std::int16_t* b, __m256i w) {
  // This load takes the upper half first, so b goes before a to leave a in the lower half.
  const __m256i v = _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(b), reinterpret_cast<const __m128i*>(a));
  return _mm256_cvtepi32_ps(_mm256_madd_epi16(v, w));
}

// Two pixels, one to each half of the register.
QF_AVX2_TARGET inline __m256i twoPixels(const std::int16_t* pairs, const Steps& s, const std::uint8_t* a,
                                        const std::uint8_t* b) {
  constexpr size_t up = kCells * 8, back = kCells * kGrid * 8;
  const std::int16_t *ca = cellOf(pairs, s, a), *cb = cellOf(pairs, s, b);
  // Here the lower half comes first, so pixel a's weights meet pixel a's pairs.
  const __m256i w = _mm256_setr_m128i(_mm_set1_epi32(s.redWeights[a[0]]), _mm_set1_epi32(s.redWeights[b[0]]));
  const __m256 a00 = redPairs(ca, cb, w), a10 = redPairs(ca + up, cb + up, w);
  const __m256 a01 = redPairs(ca + back, cb + back, w), a11 = redPairs(ca + back + up, cb + back + up, w);
  const __m256 fg = _mm256_setr_m128(_mm_set1_ps(s.frac[a[1]]), _mm_set1_ps(s.frac[b[1]]));
  const __m256 fb = _mm256_setr_m128(_mm_set1_ps(s.frac[a[2]]), _mm_set1_ps(s.frac[b[2]]));
  // Computes (a10 − a00) × fg + a00 with a single rounding, so a last bit may differ from
  // onePixel.
  const __m256 c0 = _mm256_fmadd_ps(_mm256_sub_ps(a10, a00), fg, a00);
  const __m256 c1 = _mm256_fmadd_ps(_mm256_sub_ps(a11, a01), fg, a01);
  const __m256 c = _mm256_fmadd_ps(_mm256_sub_ps(c1, c0), fb, c0);
  return _mm256_cvtps_epi32(_mm256_mul_ps(c, _mm256_set1_ps(1.0f / (kFixed * kWeight))));
}

// Four pixels at a time, where the processor has AVX2 and FMA (chosen when
// the program runs).
QF_AVX2_TARGET void applyAvx2(const std::int16_t* pairs, const Steps& s, std::uint8_t* px, size_t pixels) {
  // After packing, the 32-bit pieces are a, c, 0, 0 and b, d, 0, 0; taking 0, 4, 1, 5 gives a, b,
  // c, d.
  const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
  // Alpha is the fourth byte in memory, which is the top byte of a little-endian 32-bit number.
  const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  size_t p = 0;
  // Handles full groups of four only; apply passes a multiple of 4 and sees to the rest.
  for (; p + 4 <= pixels; p += 4, px += 16) {
    const __m256i ab = twoPixels(pairs, s, px, px + 4), cd = twoPixels(pairs, s, px + 8, px + 12);
    // Lanes hold [a | b] and [c | d]; packing keeps lanes apart, the
    // permutation puts the four pixels back in order.
    const __m256i bytes = _mm256_packus_epi16(_mm256_packs_epi32(ab, cd), _mm256_setzero_si256());
    const __m128i four = _mm256_castsi256_si128(_mm256_permutevar8x32_epi32(bytes, order));
    // The old pixels are loaded before the store, because their alpha has to be put back.
    const __m128i old = _mm_loadu_si128(reinterpret_cast<const __m128i*>(px));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(px),
                     _mm_or_si128(_mm_andnot_si128(alpha, four), _mm_and_si128(old, alpha)));
  }
}

#endif

}  // namespace

void PixelTable::apply(std::uint8_t* px, size_t pixels) const {
  const Steps& s = steps();
  const std::int16_t* pairs = pairs_.data();
  size_t p = 0;
#ifdef QF_AVX2
  // Asked once and kept. Running the AVX2 code on a processor without it would stop the program.
  static const bool avx2 = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
  if (avx2) {
    // Of 11 pixels, 8 go through AVX2, 2 through the loop below and 1 through applyScalar.
    p = pixels / 4 * 4;
    applyAvx2(pairs, s, px, p);
    px += p * 4;
  }
#endif
  const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  for (; p + 2 <= pixels; p += 2, px += 8) {
    const __m128i a = onePixel(pairs, s, px), b = onePixel(pairs, s, px + 4);
    const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(a, b), _mm_setzero_si128());
    // Loads and stores just 8 bytes, so the last pair does not reach past the end of the buffer.
    const __m128i old = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(px));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(px), _mm_or_si128(_mm_andnot_si128(alpha, bytes), _mm_and_si128(old, alpha)));
  }
  // At most one pixel is left, and px already points at it.
  if (p < pixels) applyScalar(px, pixels - p);
}

#else

// Without vector instructions every pixel takes the scalar path.
void PixelTable::apply(std::uint8_t* px, size_t pixels) const { applyScalar(px, pixels); }

#endif

}  // namespace qf::looks
