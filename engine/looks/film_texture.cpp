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

std::uint8_t encodeLinear(float v) {
  const auto& e = lightTables().encode;
  if (!(v > 0)) return e[0];
  if (v >= 1) return e[4096];
  return e[static_cast<size_t>(v * 4096)];
}

float luma(float r, float g, float b) { return 0.2126f * r + 0.7152f * g + 0.0722f * b; }
float glowOf(float l) { return static_cast<float>(smoothstep(0.7, 1, l)) * l; }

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

float bilinear(const Grid& g, float gx, float gy) {
  gx = std::clamp(gx, 0.0f, static_cast<float>(g.w - 1));
  gy = std::clamp(gy, 0.0f, static_cast<float>(g.h - 1));
  const int x0 = std::min(g.w - 2, static_cast<int>(gx)), y0 = std::min(g.h - 2, static_cast<int>(gy));
  const float fx = gx - static_cast<float>(x0), fy = gy - static_cast<float>(y0);
  const float top = g.at(x0, y0) + (g.at(x0 + 1, y0) - g.at(x0, y0)) * fx;
  const float bottom = g.at(x0, y0 + 1) + (g.at(x0 + 1, y0 + 1) - g.at(x0, y0 + 1)) * fx;
  return top + (bottom - top) * fy;
}

}  // namespace

void filmLight(std::uint8_t* px, int W, int H, const Texture& t) {
  if (t.vg == 0 && t.ha == 0 && t.bl == 0) return;
  const auto& dec = lightTables().decode;
  Grid glow;
  const bool glows = t.ha > 0 || t.bl > 0;
  Grid tight, wider, wide;
  if (glows) {
    const double k = std::min(1.0, 320.0 / std::max(W, H));
    glow.w = std::max(2, static_cast<int>(std::lround(W * k)));
    glow.h = std::max(2, static_cast<int>(std::lround(H * k)));
    glow.v.assign(static_cast<size_t>(glow.w) * static_cast<size_t>(glow.h), 0);
    std::vector<int> count(glow.v.size(), 0);
    std::vector<int> column(static_cast<size_t>(W));
    for (int x = 0; x < W; ++x)
      column[static_cast<size_t>(x)] = std::min(glow.w - 1, static_cast<int>(static_cast<long long>(x) * glow.w / W));
    for (int y = 0; y < H; ++y) {
      const int row = std::min(glow.h - 1, static_cast<int>(static_cast<long long>(y) * glow.h / H));
      const std::uint8_t* p = px + static_cast<size_t>(y) * static_cast<size_t>(W) * 4;
      for (int x = 0; x < W; ++x, p += 4) {
        const size_t cell = static_cast<size_t>(row * glow.w + column[static_cast<size_t>(x)]);
        glow.v[cell] += glowOf(luma(dec[p[0]], dec[p[1]], dec[p[2]]));
        ++count[cell];
      }
    }
    for (size_t i = 0; i < glow.v.size(); ++i)
      if (count[i] > 0) glow.v[i] /= static_cast<float>(count[i]);
    const int longer = std::max(glow.w, glow.h);
    auto radius = [&](double f) { return std::max(1, static_cast<int>(std::lround(f * longer))); };
    if (t.ha > 0) {
      tight = boxBlur(glow, radius(0.004));
      wider = boxBlur(glow, radius(0.012));
    }
    if (t.bl > 0) wide = boxBlur(glow, radius(0.03));
  }
  const float ha = static_cast<float>(t.ha * 5), bl = static_cast<float>(t.bl), vg = static_cast<float>(0.75 * t.vg);
  const float sx = glows ? static_cast<float>(glow.w) / static_cast<float>(W) : 0;
  const float sy = glows ? static_cast<float>(glow.h) / static_cast<float>(H) : 0;
  for (int y = 0; y < H; ++y) {
    const float dy = (static_cast<float>(y) - H / 2.0f) / (H / 2.0f);
    std::uint8_t* p = px + static_cast<size_t>(y) * static_cast<size_t>(W) * 4;
    for (int x = 0; x < W; ++x, p += 4) {
      float r = dec[p[0]], g = dec[p[1]], b = dec[p[2]];
      if (vg > 0) {
        const float dx = (static_cast<float>(x) - W / 2.0f) / (W / 2.0f);
        const float k = 1 - vg * static_cast<float>(smoothstep(0.15, 1, (dx * dx + dy * dy) / 2));
        r *= k;
        g *= k;
        b *= k;
      }
      if (glows) {
        const float Y = glowOf(luma(r, g, b));
        const float gx = static_cast<float>(x) * sx - 0.5f, gy = static_cast<float>(y) * sy - 0.5f;
        if (ha > 0) {
          const float h = std::max(0.0f, 0.6f * bilinear(tight, gx, gy) + 0.4f * bilinear(wider, gx, gy) - 0.9f * Y) * ha;
          r += h;
          g += 0.28f * h;
          b += 0.06f * h;
        }
        if (bl > 0) {
          const float h = std::max(0.0f, bilinear(wide, gx, gy) - 0.5f * Y) * bl;
          r += h;
          g += 0.95f * h;
          b += 0.9f * h;
        }
      }
      p[0] = encodeLinear(r);
      p[1] = encodeLinear(g);
      p[2] = encodeLinear(b);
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

// One row of value noise for one channel: the lattice values already
// interpolated between the two lattice rows around the pixel row, so each
// pixel only interpolates along x.
struct NoiseRow {
  double z = 1;
  std::vector<float> v;
  void fill(int y, int W, std::uint32_t c, std::uint32_t seed) {
    const double fy = y / z;
    const auto y0 = static_cast<std::uint32_t>(std::floor(fy));
    const float wy = static_cast<float>(fy - std::floor(fy));
    const size_t n = static_cast<size_t>(std::floor((W - 1) / z)) + 2;
    v.resize(n);
    for (size_t k = 0; k < n; ++k) {
      const float a = hashValue(static_cast<std::uint32_t>(k), y0, c, seed);
      const float b = hashValue(static_cast<std::uint32_t>(k), y0 + 1, c, seed);
      v[k] = a + (b - a) * wy;
    }
  }
  float at(int x) const {
    const double fx = x / z;
    const double k = std::floor(fx);
    const size_t i = static_cast<size_t>(k);
    return v[i] + (v[i + 1] - v[i]) * static_cast<float>(fx - k);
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
  NoiseRow n0{cell, {}}, n1{cell / 2, {}}, n2{cell, {}}, n3{cell, {}};
  auto put = [](std::uint8_t& v, float d) {
    v = static_cast<std::uint8_t>(std::clamp(std::nearbyint(static_cast<float>(v) + d), 0.0f, 255.0f));
  };
  for (int y = 0; y < H; ++y) {
    n0.fill(y, W, 0, seed);
    n1.fill(y, W, 1, seed);
    if (colour) {
      n2.fill(y, W, 2, seed);
      n3.fill(y, W, 3, seed);
    }
    std::uint8_t* p = px + static_cast<size_t>(y) * static_cast<size_t>(W) * 4;
    for (int x = 0; x < W; ++x, p += 4) {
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
