#include "engine/looks/film_texture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/looks/colour_space.h"
#include "engine/looks/look_params.h"
#include "engine/looks/look_stack.h"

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

void filmLight(std::uint8_t* px, int W, int H, const Texture& t) {
  if (t.vg == 0 && t.ha == 0 && t.bl == 0) return;
  const auto& dec = lightTables().decode;
  const std::uint8_t* enc = lightTables().encode.data();
  Grid glow;
  const bool glows = t.ha > 0 || t.bl > 0;
  Grid tight, wider, wide;
  if (glows) {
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
      tight = boxBlur(glow, radius(0.004));
      wider = boxBlur(glow, radius(0.012));
    }
    if (t.bl > 0) wide = boxBlur(glow, radius(0.03));
  }
  const float ha = static_cast<float>(t.ha * 5), bl = static_cast<float>(t.bl), vg = static_cast<float>(0.75 * t.vg);
  const std::optional<Columns> cols = glows ? std::optional<Columns>(Columns(W, glow.w)) : std::nullopt;
  const std::optional<Columns> rows = glows ? std::optional<Columns>(Columns(H, glow.h)) : std::nullopt;
  std::vector<float> tightRow, widerRow, wideRow, vignette(static_cast<size_t>(W), 1.0f);
  for (int y = 0; y < H; ++y) {
    const float dy = (static_cast<float>(y) - H / 2.0f) / (H / 2.0f);
    if (vg > 0)
      for (int x = 0; x < W; ++x) {
        const float dx = (static_cast<float>(x) - W / 2.0f) / (W / 2.0f);
        vignette[static_cast<size_t>(x)] = 1 - vg * smooth(0.15f, 1 / 0.85f, (dx * dx + dy * dy) / 2);
      }
    if (glows) {
      const int y0 = rows->cell[static_cast<size_t>(y)];
      const float fy = rows->frac[static_cast<size_t>(y)];
      if (ha > 0) {
        gridRow(tight, y0, fy, tightRow);
        gridRow(wider, y0, fy, widerRow);
      }
      if (bl > 0) gridRow(wide, y0, fy, wideRow);
    }
    std::uint8_t* p = px + static_cast<size_t>(y) * static_cast<size_t>(W) * 4;
    for (int x = 0; x < W; ++x, p += 4) {
      const float k = vignette[static_cast<size_t>(x)];
      float r = dec[p[0]] * k, g = dec[p[1]] * k, b = dec[p[2]] * k;
      if (glows) {
        const float Y = glowOf(luma(r, g, b));
        if (ha > 0) {
          const float h =
              std::max(0.0f, 0.6f * along(tightRow, *cols, x) + 0.4f * along(widerRow, *cols, x) - 0.9f * Y) * ha;
          r += h;
          g += 0.28f * h;
          b += 0.06f * h;
        }
        if (bl > 0) {
          const float h = std::max(0.0f, along(wideRow, *cols, x) - 0.5f * Y) * bl;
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
};

}  // namespace

void filmGrain(std::uint8_t* px, int W, int H, const Texture& t, std::uint32_t seed) {
  if (t.gr == 0) return;
  const double cell = std::max(0.35, std::max(W, H) * t.gs / 1400);
  const double A = t.gr * 0.11 * std::min(1.0, cell) * 255 * 1.7;
  // The weight of a pixel's grain by its plain luma 30R + 59G + 11B (0 … 25500).
  static const std::vector<float> weights = [] {
    std::vector<float> w(25501);
    for (size_t i = 0; i < w.size(); ++i) {
      const double l = static_cast<double>(i) / 25500;
      w[i] = static_cast<float>((0.25 + 3 * l * (1 - l)) * (1 - 0.7 * smoothstep(0.92, 1, l)));
    }
    return w;
  }();
  const bool colour = t.gc > 0;
  const float gc = static_cast<float>(t.gc);
  const Lattice coarse(cell, W), fine(cell / 2, W);
  NoiseRow n0(coarse), n1(fine), n2(coarse), n3(coarse);
  auto put = [](std::uint8_t& v, float d) {
    // Rounds to the nearest, ties to even.
    const float r = roundEven(static_cast<float>(v) + d);
    v = static_cast<std::uint8_t>(r < 0 ? 0 : r > 255 ? 255 : r);
  };
  for (int y = 0; y < H; ++y) {
    n0.fill(y, 0, seed);
    n1.fill(y, 1, seed);
    if (colour) {
      n2.fill(y, 2, seed);
      n3.fill(y, 3, seed);
    }
    std::uint8_t* p = px + static_cast<size_t>(y) * static_cast<size_t>(W) * 4;
    for (size_t x = 0; x < static_cast<size_t>(W); ++x, p += 4) {
      const float a = static_cast<float>(A) * weights[static_cast<size_t>(30 * p[0] + 59 * p[1] + 11 * p[2])];
      const float m = 0.8f * n0.at(x) + 0.45f * n1.at(x);
      if (colour) {
        put(p[0], a * (m * (1 - gc) + gc * n2.at(x)));
        put(p[1], a * m);
        put(p[2], a * (m * (1 - gc) + gc * n3.at(x)));
      } else {
        put(p[0], a * m);
        put(p[1], a * m);
        put(p[2], a * m);
      }
    }
  }
}

void filterPixels(std::uint8_t* px, int w, int h, const PixelTable& table, const std::optional<Texture>& t,
                  std::uint32_t seed) {
  if (t) filmLight(px, w, h, *t);
  table.apply(px, static_cast<size_t>(w) * static_cast<size_t>(h));
  if (t) filmGrain(px, w, h, *t, seed);
}

}  // namespace qf::looks
