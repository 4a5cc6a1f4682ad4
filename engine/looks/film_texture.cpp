#include "engine/looks/film_texture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/looks/colour_space.h"
#include "engine/looks/look_params.h"
#include "engine/looks/look_stack.h"

#if defined(__SSE2__) || defined(__wasm_simd128__)
#include <emmintrin.h>

#include "engine/looks/vector_convert.h"
#define QF_VECTOR 1
#endif

namespace qf::looks {

using nlohmann::json;

std::optional<Texture> stackTexture(const model::Look& stack) {
  if (!inForce(stack)) return std::nullopt;
  bool film = false, allBw = true;
  double gr = 0, gsSum = 0, gcSum = 0, ha = 0, bl = 0, vg = 0;
  for (const json& e : stack["st"]) {
    const double a = strength(e);
    if (a <= 0) continue;
    const LookParams p = readParams(e.contains("p") ? e["p"] : json::object());
    if (!p.film) continue;
    film = true;
    allBw = allBw && p.bw;
    const double x = p.gr * a;
    gr += x;
    gsSum += x * p.gs;
    gcSum += x * (p.bw ? 0 : p.hasGc ? p.gc : 0.35);
    ha += p.ha * a;
    bl += p.bl * a;
    vg += p.vg * a;
  }
  if (!film || (gr == 0 && ha == 0 && bl == 0 && vg == 0)) return std::nullopt;
  Texture t;
  t.gr = std::min(1.5, gr);
  t.gs = gr > 0 ? gsSum / gr : 1;
  t.gc = gr > 0 && !allBw ? gcSum / gr : 0;
  t.ha = std::min(1.5, ha);
  t.bl = std::min(1.0, bl);
  t.vg = std::min(1.0, vg);
  return t;
}

std::uint32_t grainSeed(const std::string& photoId) {
  std::uint32_t h = 2166136261u;
  for (unsigned char c : photoId) h = (h ^ c) * 16777619u;
  return h;
}

namespace {

struct LightTables {
  std::array<float, 256> decode{};
  std::array<std::uint8_t, 4097> encode{};
  LightTables() {
    for (int i = 0; i < 256; ++i) decode[static_cast<size_t>(i)] = static_cast<float>(srgbDecode(i / 255.0));
    for (int i = 0; i <= 4096; ++i)
      encode[static_cast<size_t>(i)] = static_cast<std::uint8_t>(std::lround(255 * srgbEncode(i / 4096.0)));
  }
};
const LightTables& lightTables() {
  static const LightTables t;
  return t;
}

std::uint8_t encodeLinear(const std::uint8_t* encode, float v) {
  // Entry ⌊v × 4096⌋, the first below 0 and the last from 1 on; clamping
  // first keeps the loop free of branches.
  return encode[static_cast<size_t>(static_cast<int>(std::min(std::max(v, 0.0f), 1.0f) * 4096))];
}

float luma(float r, float g, float b) { return 0.2126f * r + 0.7152f * g + 0.0722f * b; }
// Smoothstep between a and b, given 1 / (b − a).
float smooth(float a, float inverseWidth, float x) {
  const float t = std::clamp((x - a) * inverseWidth, 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}
float glowOf(float l) { return smooth(0.7f, 1 / 0.3f, l) * l; }

// Rounds to the nearest integer, ties to even, for |v| < 2^22: adding and
// taking away 1.5 × 2^23 leaves no fraction under the default rounding, the
// same natively and in WebAssembly, and costs no library call.
float roundEven(float v) {
  const float big = 12582912.0f;
  return (v + big) - big;
}

struct Grid {
  int w = 0, h = 0;
  std::vector<float> v;
  float at(int x, int y) const { return v[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)]; }
};

// Three passes of a horizontal then vertical box blur, edges clamped.
Grid boxBlur(Grid g, int r) {
  std::vector<float> tmp(g.v.size());
  for (int pass = 0; pass < 3; ++pass) {
    for (int y = 0; y < g.h; ++y)
      for (int x = 0; x < g.w; ++x) {
        float s = 0;
        for (int k = -r; k <= r; ++k) s += g.at(std::clamp(x + k, 0, g.w - 1), y);
        tmp[static_cast<size_t>(y * g.w + x)] = s / static_cast<float>(2 * r + 1);
      }
    for (int y = 0; y < g.h; ++y)
      for (int x = 0; x < g.w; ++x) {
        float s = 0;
        for (int k = -r; k <= r; ++k) s += tmp[static_cast<size_t>(std::clamp(y + k, 0, g.h - 1) * g.w + x)];
        g.v[static_cast<size_t>(y * g.w + x)] = s / static_cast<float>(2 * r + 1);
      }
  }
  return g;
}

// Where each pixel column falls on a grid: the lower cell and the fraction
// (grid position x·w2/W − 0.5, clamped to the grid).
struct Columns {
  std::vector<int> cell;
  std::vector<float> frac;
  Columns(int pixels, int cells) : cell(static_cast<size_t>(pixels)), frac(static_cast<size_t>(pixels)) {
    const float s = static_cast<float>(cells) / static_cast<float>(pixels);
    for (int x = 0; x < pixels; ++x) {
      const float g = std::clamp(static_cast<float>(x) * s - 0.5f, 0.0f, static_cast<float>(cells - 1));
      const int i = std::min(cells - 2, static_cast<int>(g));
      cell[static_cast<size_t>(x)] = i;
      frac[static_cast<size_t>(x)] = g - static_cast<float>(i);
    }
  }
};

// One pixel row's worth of a grid, interpolated between its two grid rows,
// so each pixel only interpolates along x.
void gridRow(const Grid& g, int y0, float fy, std::vector<float>& out) {
  out.resize(static_cast<size_t>(g.w));
  for (int x = 0; x < g.w; ++x) out[static_cast<size_t>(x)] = g.at(x, y0) + (g.at(x, y0 + 1) - g.at(x, y0)) * fy;
}

float along(const std::vector<float>& row, const Columns& c, int x) {
  const size_t i = static_cast<size_t>(c.cell[static_cast<size_t>(x)]);
  return row[i] + (row[i + 1] - row[i]) * c.frac[static_cast<size_t>(x)];
}

}  // namespace

namespace {

// The light of one copy: its glow maps, worked out from the whole picture
// first, then laid on row by row.
class Light {
 public:
  Light(const std::uint8_t* px, int W, int H, const Texture& t);
  void row(std::uint8_t* p, int y);

 private:
  int W_, H_;
  bool glows_;
  float ha_, bl_, vg_;
  Grid tight_, wider_, wide_;
  std::optional<Columns> cols_, rows_;
  // This row's glow maps along the grid; the two halation maps already mixed.
  std::vector<float> tightRow_, widerRow_, haloRow_, wideRow_, vignette_;
  std::vector<float> dx2_;  // each column's squared distance from the middle, for the vignette
};

Light::Light(const std::uint8_t* px, int W, int H, const Texture& t)
    : W_(W),
      H_(H),
      glows_(t.ha > 0 || t.bl > 0),
      ha_(static_cast<float>(t.ha * 5)),
      bl_(static_cast<float>(t.bl)),
      vg_(static_cast<float>(0.75 * t.vg)),
      vignette_(static_cast<size_t>(W), 1.0f),
      dx2_(static_cast<size_t>(W)) {
  for (int x = 0; x < W; ++x) {
    const float dx = (static_cast<float>(x) - W / 2.0f) / (W / 2.0f);
    dx2_[static_cast<size_t>(x)] = dx * dx;
  }
  if (!glows_) return;
  const auto& dec = lightTables().decode;
  Grid glow;
  const double k = std::min(1.0, 320.0 / std::max(W, H));
  glow.w = std::max(2, static_cast<int>(std::lround(W * k)));
  glow.h = std::max(2, static_cast<int>(std::lround(H * k)));
  glow.v.assign(static_cast<size_t>(glow.w) * static_cast<size_t>(glow.h), 0);
  std::vector<int> column(static_cast<size_t>(W)), perColumn(static_cast<size_t>(glow.w)), perRow(static_cast<size_t>(glow.h));
  for (int x = 0; x < W; ++x) {
    column[static_cast<size_t>(x)] = std::min(glow.w - 1, static_cast<int>(static_cast<long long>(x) * glow.w / W));
    ++perColumn[static_cast<size_t>(column[static_cast<size_t>(x)])];
  }
  for (int y = 0; y < H; ++y) {
    const int row = std::min(glow.h - 1, static_cast<int>(static_cast<long long>(y) * glow.h / H));
    ++perRow[static_cast<size_t>(row)];
    const std::uint8_t* p = px + static_cast<size_t>(y) * static_cast<size_t>(W) * 4;
    float* cells = glow.v.data() + static_cast<size_t>(row) * static_cast<size_t>(glow.w);
    // A run of pixels in one cell is summed in a register, then added once.
    int cur = column[0];
    float run = 0;
    for (int x = 0; x < W; ++x, p += 4) {
      if (column[static_cast<size_t>(x)] != cur) {
        cells[cur] += run;
        run = 0;
        cur = column[static_cast<size_t>(x)];
      }
      run += glowOf(luma(dec[p[0]], dec[p[1]], dec[p[2]]));
    }
    cells[cur] += run;
  }
  for (int r = 0; r < glow.h; ++r)
    for (int c = 0; c < glow.w; ++c) {
      const int n = perRow[static_cast<size_t>(r)] * perColumn[static_cast<size_t>(c)];
      if (n > 0) glow.v[static_cast<size_t>(r * glow.w + c)] /= static_cast<float>(n);
    }
  const int longer = std::max(glow.w, glow.h);
  auto radius = [&](double f) { return std::max(1, static_cast<int>(std::lround(f * longer))); };
  if (t.ha > 0) {
    tight_ = boxBlur(glow, radius(0.004));
    wider_ = boxBlur(glow, radius(0.012));
  }
  if (t.bl > 0) wide_ = boxBlur(glow, radius(0.03));
  cols_.emplace(W, glow.w);
  rows_.emplace(H, glow.h);
}

#ifdef QF_VECTOR

// Four pixels at a time, with the very operations of the plain loop in the
// same order, so both give the same bytes (the plain one takes a row's last
// few pixels): only the table lookups stay one by one.
struct Four {
  __m128 v;
  static Four of(float a, float b, float c, float d) { return {_mm_setr_ps(a, b, c, d)}; }
  static Four all(float a) { return {_mm_set1_ps(a)}; }
  static Four load(const float* f) { return {_mm_loadu_ps(f)}; }
};
inline Four operator+(Four a, Four b) { return {_mm_add_ps(a.v, b.v)}; }
inline Four operator-(Four a, Four b) { return {_mm_sub_ps(a.v, b.v)}; }
inline Four operator*(Four a, Four b) { return {_mm_mul_ps(a.v, b.v)}; }
inline Four clamp(Four a, float lo, float hi) { return {_mm_min_ps(_mm_max_ps(a.v, _mm_set1_ps(lo)), _mm_set1_ps(hi))}; }
inline Four atLeastZero(Four a) { return {_mm_max_ps(a.v, _mm_setzero_ps())}; }

// The four pixels' channel c through a 256-entry table.
inline Four channel(const std::array<float, 256>& t, const std::uint8_t* p, int c) {
  return Four::of(t[p[c]], t[p[4 + c]], t[p[8 + c]], t[p[12 + c]]);
}

inline Four smoothFour(float a, float inverseWidth, Four x) {
  const Four t = clamp((x - Four::all(a)) * Four::all(inverseWidth), 0.0f, 1.0f);
  return t * t * (Four::all(3) - Four::all(2) * t);
}

inline Four alongFour(const std::vector<float>& row, const Columns& c, int x) {
  const int* cell = c.cell.data() + x;
  const Four lo = Four::of(row[static_cast<size_t>(cell[0])], row[static_cast<size_t>(cell[1])],
                           row[static_cast<size_t>(cell[2])], row[static_cast<size_t>(cell[3])]);
  const Four hi = Four::of(row[static_cast<size_t>(cell[0]) + 1], row[static_cast<size_t>(cell[1]) + 1],
                           row[static_cast<size_t>(cell[2]) + 1], row[static_cast<size_t>(cell[3]) + 1]);
  return lo + (hi - lo) * Four::load(c.frac.data() + x);
}

// Channel c of four pixels encoded back through the 4097-entry table.
inline void encodeFour(const std::uint8_t* enc, Four v, std::uint8_t* p, int c) {
  alignas(16) std::int32_t i[4];
  _mm_store_si128(reinterpret_cast<__m128i*>(i), truncToInt((clamp(v, 0.0f, 1.0f) * Four::all(4096)).v));
  for (int k = 0; k < 4; ++k) p[4 * k + c] = enc[static_cast<size_t>(i[k])];
}

#endif

void Light::row(std::uint8_t* p, int y) {
  const auto& dec = lightTables().decode;
  const std::uint8_t* enc = lightTables().encode.data();
  const int W = W_;
  const float dy = (static_cast<float>(y) - H_ / 2.0f) / (H_ / 2.0f);
  if (vg_ > 0)
    for (int x = 0; x < W; ++x)
      vignette_[static_cast<size_t>(x)] = 1 - vg_ * smooth(0.15f, 1 / 0.85f, (dx2_[static_cast<size_t>(x)] + dy * dy) / 2);
  if (glows_) {
    const int y0 = rows_->cell[static_cast<size_t>(y)];
    const float fy = rows_->frac[static_cast<size_t>(y)];
    if (ha_ > 0) {
      gridRow(tight_, y0, fy, tightRow_);
      gridRow(wider_, y0, fy, widerRow_);
      // Mixed before the pixels interpolate them: one lookup a pixel, not two.
      haloRow_.resize(tightRow_.size());
      for (size_t k = 0; k < haloRow_.size(); ++k) haloRow_[k] = 0.6f * tightRow_[k] + 0.4f * widerRow_[k];
    }
    if (bl_ > 0) gridRow(wide_, y0, fy, wideRow_);
  }
  int x = 0;
#ifdef QF_VECTOR
  for (; x + 4 <= W; x += 4, p += 16) {
    const Four k = Four::load(vignette_.data() + x);
    Four r = channel(dec, p, 0) * k, g = channel(dec, p, 1) * k, b = channel(dec, p, 2) * k;
    if (glows_) {
      const Four l = Four::all(0.2126f) * r + Four::all(0.7152f) * g + Four::all(0.0722f) * b;
      const Four Y = smoothFour(0.7f, 1 / 0.3f, l) * l;
      if (ha_ > 0) {
        const Four h = atLeastZero(alongFour(haloRow_, *cols_, x) - Four::all(0.9f) * Y) * Four::all(ha_);
        r = r + h;
        g = g + Four::all(0.28f) * h;
        b = b + Four::all(0.06f) * h;
      }
      if (bl_ > 0) {
        const Four h = atLeastZero(alongFour(wideRow_, *cols_, x) - Four::all(0.5f) * Y) * Four::all(bl_);
        r = r + h;
        g = g + Four::all(0.95f) * h;
        b = b + Four::all(0.9f) * h;
      }
    }
    encodeFour(enc, r, p, 0);
    encodeFour(enc, g, p, 1);
    encodeFour(enc, b, p, 2);
  }
#endif
  for (; x < W; ++x, p += 4) {
    const float k = vignette_[static_cast<size_t>(x)];
    float r = dec[p[0]] * k, g = dec[p[1]] * k, b = dec[p[2]] * k;
    if (glows_) {
      const float Y = glowOf(luma(r, g, b));
      if (ha_ > 0) {
        const float h =
            std::max(0.0f, along(haloRow_, *cols_, x) - 0.9f * Y) * ha_;
        r += h;
        g += 0.28f * h;
        b += 0.06f * h;
      }
      if (bl_ > 0) {
        const float h = std::max(0.0f, along(wideRow_, *cols_, x) - 0.5f * Y) * bl_;
        r += h;
        g += 0.95f * h;
        b += 0.9f * h;
      }
    }
    p[0] = encodeLinear(enc, r);
    p[1] = encodeLinear(enc, g);
    p[2] = encodeLinear(enc, b);
  }
}

bool hasLight(const Texture& t) { return t.vg != 0 || t.ha != 0 || t.bl != 0; }

std::uint8_t* rowOf(std::uint8_t* px, int W, int y) { return px + static_cast<size_t>(y) * static_cast<size_t>(W) * 4; }

}  // namespace

void filmLight(std::uint8_t* px, int W, int H, const Texture& t) {
  if (!hasLight(t)) return;
  Light light(px, W, H, t);
  for (int y = 0; y < H; ++y) light.row(rowOf(px, W, y), y);
}

namespace {

float hashValue(std::uint32_t x, std::uint32_t y, std::uint32_t c, std::uint32_t seed) {
  std::uint32_t h = x * 374761393u + y * 668265263u + c * 1274126177u + seed;
  h = (h ^ (h >> 13)) * 1103515245u;
  h = h ^ (h >> 16);
  return static_cast<float>(h & 65535u) / 32768.0f - 1;
}

// Value noise of one size z: where each pixel column falls between lattice
// points, the same on every row.
struct Lattice {
  double z = 1;
  std::vector<std::uint32_t> cell;
  std::vector<float> frac;
  Lattice(double size, int W) : z(size), cell(static_cast<size_t>(W)), frac(static_cast<size_t>(W)) {
    for (int x = 0; x < W; ++x) {
      const double fx = x / z, k = std::floor(fx);
      cell[static_cast<size_t>(x)] = static_cast<std::uint32_t>(k);
      frac[static_cast<size_t>(x)] = static_cast<float>(fx - k);
    }
  }
  size_t points() const { return cell.empty() ? 0 : cell.back() + 2; }
};

// One row of value noise for one channel: the lattice values already
// interpolated between the two lattice rows around the pixel row, so each
// pixel only interpolates along x.
struct NoiseRow {
  explicit NoiseRow(const Lattice& lattice) : l(lattice) {}
  const Lattice& l;
  std::vector<float> v, above, below;  // the row; the hashes of its two lattice rows
  std::uint32_t row = 0;
  bool filled = false;
  void fill(int y, std::uint32_t c, std::uint32_t seed) {
    const double fy = y / l.z;
    const auto y0 = static_cast<std::uint32_t>(std::floor(fy));
    const float wy = static_cast<float>(fy - std::floor(fy));
    const size_t n = l.points();
    // Several pixel rows share two lattice rows: hash each lattice row once.
    if (!filled || y0 != row) {
      above.resize(n);
      below.resize(n);
      if (filled && y0 == row + 1) {
        above.swap(below);
        for (size_t k = 0; k < n; ++k) below[k] = hashValue(static_cast<std::uint32_t>(k), y0 + 1, c, seed);
      } else {
        for (size_t k = 0; k < n; ++k) {
          above[k] = hashValue(static_cast<std::uint32_t>(k), y0, c, seed);
          below[k] = hashValue(static_cast<std::uint32_t>(k), y0 + 1, c, seed);
        }
      }
      row = y0;
      filled = true;
    }
    v.resize(n);
    for (size_t k = 0; k < n; ++k) v[k] = above[k] + (below[k] - above[k]) * wy;
  }
  float at(size_t x) const {
    const size_t i = l.cell[x];
    return v[i] + (v[i + 1] - v[i]) * l.frac[x];
  }
#ifdef QF_VECTOR
  Four atFour(size_t x) const {
    const std::uint32_t* c = l.cell.data() + x;
    const Four lo = Four::of(v[c[0]], v[c[1]], v[c[2]], v[c[3]]);
    const Four hi = Four::of(v[c[0] + 1], v[c[1] + 1], v[c[2] + 1], v[c[3] + 1]);
    return lo + (hi - lo) * Four::load(l.frac.data() + x);
  }
#endif
};

#ifdef QF_VECTOR
// Channel c of four pixels moved by d, rounded to the nearest (ties to
// even) and clamped, as the plain loop's put does.
inline void addFour(std::uint8_t* p, int c, Four d) {
  const Four big = Four::all(12582912.0f);
  const Four v = Four::of(p[c], p[4 + c], p[8 + c], p[12 + c]);
  alignas(16) std::int32_t i[4];
  _mm_store_si128(reinterpret_cast<__m128i*>(i), truncToInt(clamp((v + d + big) - big, 0.0f, 255.0f).v));
  for (int k = 0; k < 4; ++k) p[4 * k + c] = static_cast<std::uint8_t>(i[k]);
}
#endif

}  // namespace

namespace {

// The grain of one copy, laid on row by row.
class Grain {
 public:
  Grain(int W, int H, const Texture& t, std::uint32_t seed);
  Grain(const Grain&) = delete;  // its noise rows point at its lattices
  Grain& operator=(const Grain&) = delete;
  void row(std::uint8_t* p, int y);

 private:
  int W_;
  std::uint32_t seed_;
  float A_;
  bool colour_;
  float gc_;
  Lattice coarse_, fine_;
  NoiseRow n0_, n1_, n2_, n3_;
};

// The weight of a pixel's grain by its plain luma 30R + 59G + 11B (0 … 25500).
const std::vector<float>& grainWeights() {
  static const std::vector<float> weights = [] {
    std::vector<float> w(25501);
    for (size_t i = 0; i < w.size(); ++i) {
      const double l = static_cast<double>(i) / 25500;
      w[i] = static_cast<float>((0.25 + 3 * l * (1 - l)) * (1 - 0.7 * smoothstep(0.92, 1, l)));
    }
    return w;
  }();
  return weights;
}

Grain::Grain(int W, int H, const Texture& t, std::uint32_t seed)
    : W_(W),
      seed_(seed),
      colour_(t.gc > 0),
      gc_(static_cast<float>(t.gc)),
      coarse_(std::max(0.35, std::max(W, H) * t.gs / 1400), W),
      fine_(coarse_.z / 2, W),
      n0_(coarse_),
      n1_(fine_),
      n2_(coarse_),
      n3_(coarse_) {
  A_ = static_cast<float>(t.gr * 0.11 * std::min(1.0, coarse_.z) * 255 * 1.7);
}

void Grain::row(std::uint8_t* p, int y) {
  const std::vector<float>& weights = grainWeights();
  n0_.fill(y, 0, seed_);
  n1_.fill(y, 1, seed_);
  if (colour_) {
    n2_.fill(y, 2, seed_);
    n3_.fill(y, 3, seed_);
  }
  auto put = [](std::uint8_t& v, float d) {
    // Rounds to the nearest, ties to even.
    const float r = roundEven(static_cast<float>(v) + d);
    v = static_cast<std::uint8_t>(r < 0 ? 0 : r > 255 ? 255 : r);
  };
  const float gc = gc_;
  size_t x = 0;
#ifdef QF_VECTOR
  for (; x + 4 <= static_cast<size_t>(W_); x += 4, p += 16) {
    const Four w = Four::of(weights[static_cast<size_t>(30 * p[0] + 59 * p[1] + 11 * p[2])],
                            weights[static_cast<size_t>(30 * p[4] + 59 * p[5] + 11 * p[6])],
                            weights[static_cast<size_t>(30 * p[8] + 59 * p[9] + 11 * p[10])],
                            weights[static_cast<size_t>(30 * p[12] + 59 * p[13] + 11 * p[14])]);
    const Four a = Four::all(A_) * w;
    const Four m = Four::all(0.8f) * n0_.atFour(x) + Four::all(0.45f) * n1_.atFour(x);
    const Four am = a * m;
    if (colour_) {
      const Four mono = m * Four::all(1 - gc);
      addFour(p, 0, a * (mono + Four::all(gc) * n2_.atFour(x)));
      addFour(p, 1, am);
      addFour(p, 2, a * (mono + Four::all(gc) * n3_.atFour(x)));
    } else {
      addFour(p, 0, am);
      addFour(p, 1, am);
      addFour(p, 2, am);
    }
  }
#endif
  for (; x < static_cast<size_t>(W_); ++x, p += 4) {
    const float a = A_ * weights[static_cast<size_t>(30 * p[0] + 59 * p[1] + 11 * p[2])];
    const float m = 0.8f * n0_.at(x) + 0.45f * n1_.at(x);
    if (colour_) {
      put(p[0], a * (m * (1 - gc) + gc * n2_.at(x)));
      put(p[1], a * m);
      put(p[2], a * (m * (1 - gc) + gc * n3_.at(x)));
    } else {
      put(p[0], a * m);
      put(p[1], a * m);
      put(p[2], a * m);
    }
  }
}

}  // namespace

void filmGrain(std::uint8_t* px, int W, int H, const Texture& t, std::uint32_t seed) {
  if (t.gr == 0) return;
  Grain grain(W, H, t, seed);
  for (int y = 0; y < H; ++y) grain.row(rowOf(px, W, y), y);
}

// Light, table and grain one row after another while the row is still in
// the processor's cache: one trip through memory instead of three.
void filterPixels(std::uint8_t* px, int W, int H, const PixelTable& table, const std::optional<Texture>& t,
                  std::uint32_t seed) {
  if (!t) {
    table.apply(px, static_cast<size_t>(W) * static_cast<size_t>(H));
    return;
  }
  std::optional<Light> light;
  if (hasLight(*t)) light.emplace(px, W, H, *t);
  std::optional<Grain> grain;
  if (t->gr != 0) grain.emplace(W, H, *t, seed);
  for (int y = 0; y < H; ++y) {
    std::uint8_t* row = rowOf(px, W, y);
    if (light) light->row(row, y);
    table.apply(row, static_cast<size_t>(W));
    if (grain) grain->row(row, y);
  }
}

}  // namespace qf::looks
