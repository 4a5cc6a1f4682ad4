// Colour tables against a reference evaluation written here in double
// precision from the models' formulas, and the rules that build stacks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "engine/looks/colour_table.h"
#include "engine/looks/look_params.h"
#include "engine/looks/presets.h"
#include "engine/looks/table_caches.h"

namespace qf::looks {
namespace {

using nlohmann::json;
using V3 = std::array<double, 3>;

double sm(double a, double b, double x) {
  double t = std::min(1.0, std::max(0.0, (x - a) / (b - a)));
  return t * t * (3 - 2 * t);
}
// The two pieces meet at 0.04045 / 12.92, about 0.0031308, which is the threshold enc switches at,
// so the two functions undo each other.
double dec(double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); }
double enc(double v) { return v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1 / 2.4) - 0.055; }
double cl(double v) { return std::min(1.0, std::max(0.0, v)); }

// Each row of m1 sums to 1, so white gives three cone values of 1 and ends at L = 1 with both
// colour axes at about 0. Negative channels are cut to 0 before the cube root.
V3 toLab(V3 c) {
  double m1[9] = {0.4122214708, 0.5363325363, 0.0514459929, 0.2119034982, 0.6806995451,
                  0.1073969566, 0.0883024619, 0.2817188376, 0.6299787005};
  double m2[9] = {0.2104542553, 0.7936177850, -0.0040720468, 1.9779984951, -2.4285922050,
                  0.4505937099, 0.0259040371, 0.7827717662, -0.8086757660};
  V3 lms, out;
  for (int i = 0; i < 3; ++i)
    lms[i] = std::cbrt(m1[3 * i] * std::max(0.0, c[0]) + m1[3 * i + 1] * std::max(0.0, c[1]) +
                       m1[3 * i + 2] * std::max(0.0, c[2]));
  for (int i = 0; i < 3; ++i) out[i] = m2[3 * i] * lms[0] + m2[3 * i + 1] * lms[1] + m2[3 * i + 2] * lms[2];
  return out;
}
// Undoes toLab by cubing where that takes the cube root. The result is not clamped: a colour
// outside sRGB comes back with channels below 0 or above 1, and film limits them before encoding.
V3 fromLab(V3 l) {
  double a[3] = {l[0] + 0.3963377774 * l[1] + 0.2158037573 * l[2], l[0] - 0.1055613458 * l[1] - 0.0638541728 * l[2],
                 l[0] - 0.0894841775 * l[1] - 1.2914855480 * l[2]};
  for (double& x : a) x = x * x * x;
  return {4.0767416621 * a[0] - 3.3077115913 * a[1] + 0.2309699292 * a[2],
          -1.2684380046 * a[0] + 2.6097574011 * a[1] - 0.3413193965 * a[2],
          -0.0041960863 * a[0] - 0.7034186147 * a[1] + 1.7076147010 * a[2]};
}
// Reads "#RRGGBB" by skipping the first character and taking two digits per channel: "#2F6A5E" has
// 0x2F = 47 for red, or about 0.184. The values stay gamma-encoded, so film decodes them before
// toLab.
V3 hex(const json& p, const char* k, const char* fallback) {
  std::string s = p.contains(k) ? p[k].get<std::string>() : fallback;
  return {std::stoi(s.substr(1, 2), nullptr, 16) / 255.0, std::stoi(s.substr(3, 2), nullptr, 16) / 255.0,
          std::stoi(s.substr(5, 2), nullptr, 16) / 255.0};
}
double num(const json& p, const char* k, double d) { return p.contains(k) ? p[k].get<double>() : d; }
// The default applies only when the whole key is absent; a key that is present must have an
// element i.
double at3(const json& p, const char* k, int i, double d) { return p.contains(k) ? p[k][i].get<double>() : d; }

// The film model, step by step as it is described.
V3 film(const json& p, V3 in) {
  V3 c{dec(in[0]), dec(in[1]), dec(in[2])};
  // ex counts in powers of two on linear light, so ex = 1 doubles every channel. At tm = 1 red is
  // also multiplied by about 1.52 and blue by about 0.61, which warms the colour.
  double k = std::pow(2, num(p, "ex", 0)), t = num(p, "tm", 0), n = num(p, "tn", 0);
  c[0] *= k * std::exp(0.42 * t + 0.08 * n);
  c[1] *= k * std::exp(0.04 * t - 0.22 * n);
  c[2] *= k * std::exp(-0.5 * t + 0.08 * n);
  if (num(p, "bw", 0)) {
    // The weights sum to 1, so a grey keeps its value. Hue and chroma steps are skipped on this
    // path, but the per-channel curves and end points below can still tint the result.
    double y = 0.25 * c[0] + 0.65 * c[1] + 0.1 * c[2];
    c = {y, y, y};
  } else {
    V3 lab = toLab(c);
    double C = std::hypot(lab[1], lab[2]), h = std::atan2(lab[2], lab[1]) * 180 / std::numbers::pi;
    // atan2 answers −180 to 180; hues are compared on a 0 to 360 scale.
    if (h < 0) h += 360;
    double dc = num(p, "sa", 0), dh = 0, dl = 0;
    if (p.contains("hx"))
      for (const json& b : p["hx"]) {
        double d = std::fabs(h - b[0].get<double>());
        // Takes the shorter way round the circle: hues 350 and 10 differ by 340 at first, then by
        // 20.
        if (d > 180) d = 360 - d;
        if (d >= 50) continue;
        // The weight is 1 at the band's centre, 0.5 at 25 degrees and 0 at 50. Bands that overlap
        // add their shifts together.
        double w = sm(0, 1, 1 - d / 50);
        dh += w * b[1].get<double>();
        dc += w * b[2].get<double>();
        dl += w * b[3].get<double>();
      }
    // Near grey the hue is barely defined, so hue and lightness shifts fade with chroma: C = 0.04
    // gets half of them, C = 0.08 and above the whole.
    double kc = std::min(1.0, C / 0.08), L = lab[0];
    // Thins out colour at both ends of lightness. With the defaults L = 0.05 keeps 0.75 of its
    // chroma, L = 0.5 all of it and L = 1 keeps 0.65.
    double den = 1 - num(p, "dsh", 0.25) * (1 - sm(0.05, 0.35, L)) - num(p, "dhl", 0.35) * sm(0.7, 1, L);
    // The vb boost shrinks as chroma grows and is gone at 0.2, so muted colours gain the most.
    // Without the floor at 0 a strongly negative sum would give negative chroma, which flips the
    // hue by 180 degrees.
    double C2 = C * std::max(0.0, (1 + dc) * (1 + num(p, "vb", 0) * std::max(0.0, 1 - C / 0.2)) * den);
    double h2 = (h + dh * kc) * std::numbers::pi / 180;
    c = fromLab({L + dl * kc * 0.08 * std::min(1.0, C2 / 0.1), C2 * std::cos(h2), C2 * std::sin(h2)});
  }
  for (int i = 0; i < 3; ++i) {
    double v = enc(std::max(c[i], 0.0));
    // Rolls bright values off towards 1 instead of cutting them. The slope at 0.8 is 1, so the
    // join is smooth; an encoded 1.0 comes out near 0.952.
    if (v > 0.8) v = 0.8 + 0.2 * std::tanh((v - 0.8) / 0.2);
    v = cl(v);
    double kk = std::exp(1.2 * (num(p, "ct", 0) + at3(p, "cx", i, 0)));
    // Contrast turns about 0.46, where both pieces give 0.46 for any kk. With kk = 2 a value of
    // 0.23 falls to 0.115, and with kk = 1 nothing changes.
    v = v < 0.46 ? 0.46 * std::pow(v / 0.46, kk) : 1 - 0.54 * std::pow((1 - v) / 0.54, kk);
    double md = at3(p, "md", i, 0);
    // The exponent is positive for any md, so 0 and 1 stay put. A positive md brightens the
    // channel: md = 0.5 lifts 0.25 to about 0.5.
    if (md != 0) v = std::pow(v, std::exp(-1.4 * md));
    // Both terms vanish at 0 and 1, so the ends hold. This one pulls hardest at v = 1/3 and the
    // next at v = 2/3, working on the value this line has already changed.
    v += num(p, "sh", 0) * v * (1 - v) * (1 - v);
    v += 0.9 * num(p, "hl", 0) * v * v * (1 - v);
    double fd = num(p, "fd", 0), wp = num(p, "wp", 1);
    // Maps 0 to fd and 1 to wp: with fd = 0.3 and wp = 0.8, 0.5 becomes 0.55. The line below then
    // stretches each channel between its own bk and wh.
    v = fd + cl(v) * (wp - fd);
    c[i] = at3(p, "bk", i, 0) + v * (at3(p, "wh", i, 1) - at3(p, "bk", i, 0));
  }
  double ssa = num(p, "ssa", 0), hsa = num(p, "hsa", 0);
  if (ssa != 0 || hsa != 0) {
    // The channels are gamma-encoded by now, so they are decoded again before the tint is added in
    // OKLab.
    V3 lab = toLab({dec(cl(c[0])), dec(cl(c[1])), dec(cl(c[2]))});
    auto dir = [](V3 s) {
      V3 l = toLab({dec(s[0]), dec(s[1]), dec(s[2])});
      double len = std::hypot(l[1], l[2]);
      // Only the tint's direction is kept, at length 1, so how strong the tint colour itself is
      // does not matter; ssa and hsa alone set the amount.
      return std::array<double, 2>{l[1] / len, l[2] / len};
    };
    auto ds = dir(hex(p, "ssc", "#2F6A5E")), dh = dir(hex(p, "hsc", "#FFD9A8"));
    // The shadow tint is whole up to L = 0.15 and gone at 0.6; the highlight tint starts at 0.55
    // and is whole at 0.95. At strength 1 each shifts the colour by at most 0.03.
    double w1 = (1 - sm(0.15, 0.6, lab[0])) * ssa * 0.03, w2 = sm(0.55, 0.95, lab[0]) * hsa * 0.03;
    lab[1] += ds[0] * w1 + dh[0] * w2;
    lab[2] += ds[1] * w1 + dh[1] * w2;
    V3 l = fromLab(lab);
    for (int i = 0; i < 3; ++i) c[i] = enc(cl(l[i]));
  }
  for (double& v : c) v = cl(v);
  return c;
}

size_t at(int r, int g, int b) { return ((static_cast<size_t>(b) * 33 + g) * 33 + r) * 3; }

TEST(ColourTables, EveryFilmLookMatchesTheReferenceAtKnownColours) {
  // These are grid indices, so the table is read at stored points and no interpolation error
  // enters the 1e-5 tolerance. The last two lie just above black.
  const int points[][3] = {{0, 0, 0}, {32, 32, 32}, {16, 16, 16}, {32, 8, 4}, {6, 20, 10}, {4, 10, 28}, {28, 24, 20},
                           {1, 0, 0},  {0, 1, 2}};
  std::vector<std::pair<std::string, json>> looks;
  for (const Preset& preset : presets()) looks.emplace_back(preset.id, preset.p);
  // The far ends of the sliders, where the tone curve bends hardest near black.
  looks.emplace_back("dark", json{{"v", 2}, {"ex", -1}, {"ct", -1}, {"sh", 1}, {"md", {0.5, -0.5, 0.2}}});
  looks.emplace_back("bright", json{{"v", 2}, {"ex", 1}, {"ct", 1}, {"hl", -1}, {"tm", 1}, {"fd", 0.3}, {"wp", 0.8}});
  for (const auto& [id, p] : looks) {
    const ColourTable t = lookTable(readParams(p));
    for (const auto& g : points) {
      const V3 want = film(p, {g[0] / 32.0, g[1] / 32.0, g[2] / 32.0});
      for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(t[at(g[0], g[1], g[2]) + static_cast<size_t>(c)], want[static_cast<size_t>(c)], 1e-5)
            << id << " at " << g[0] << "," << g[1] << "," << g[2] << " channel " << c;
    }
  }
}

TEST(ColourTables, NeutralSettingsGiveTheIdentityAndQuickTablesStayClose) {
  const ColourTable neutral = lookTable(readParams(lookDefaults()));
  for (int b = 0; b < 33; b += 4)
    for (int g = 0; g < 33; g += 3)
      for (int r = 0; r < 33; ++r) {
        EXPECT_FLOAT_EQ(neutral[at(r, g, b)], static_cast<float>(r / 32.0));
        EXPECT_FLOAT_EQ(neutral[at(r, g, b) + 2], static_cast<float>(b / 32.0));
      }
  for (const Preset& preset : presets()) {
    const LookParams p = readParams(preset.p);
    const ColourTable full = lookTable(p), quick = quickLookTable(p);
    // A preview: close on the whole, a few levels off at most where a curve bends sharply.
    double worst = 0, sum = 0;
    for (size_t i = 0; i < full.size(); ++i) {
      const double d = std::fabs(full[i] - quick[i]);
      worst = std::max(worst, d);
      sum += d;
    }
    // On a 0 to 255 scale the two limits are about 25 levels for the worst value and 1 level on
    // average.
    EXPECT_LT(worst, 0.1) << preset.id;
    EXPECT_LT(sum / static_cast<double>(full.size()), 0.004) << preset.id;
    // With g even, 32 − g is even too, so all three indices fall on the coarse grid.
    for (int g = 0; g < 33; g += 2)  // every other grid point is one the quick table evaluated
      EXPECT_FLOAT_EQ(quick[at(g, g, 32 - g)], full[at(g, g, 32 - g)]) << preset.id;
  }
}

TEST(ColourTables, StrengthsMoveTowardTheLookAndStacksApplyInOrder) {
  const ColourTable gold = lookTable(readParams(preset("gold")->p));
  const ColourTable trix = lookTable(readParams(preset("trix")->p));
  const ColourTable none = stackTable({}), zero = stackTable({{&gold, 0}}), full = stackTable({{&gold, 1}}),
                    half = stackTable({{&gold, 0.5}});
  // 97 is not a multiple of 3, so the walk visits all three channels while skipping most points.
  // The identity check below applies to red values, whose grid index is r.
  for (size_t i = 0; i < none.size(); i += 97) {
    const int r = static_cast<int>((i / 3) % 33);
    if (i % 3 == 0) {
      EXPECT_FLOAT_EQ(none[i], static_cast<float>(r * 255.0 / 32));
    }
    EXPECT_FLOAT_EQ(zero[i], none[i]);
    EXPECT_NEAR(full[i], gold[i] * 255, 1e-3);
    EXPECT_NEAR(half[i], (none[i] + full[i]) / 2, 1e-3);
  }
  const ColourTable goldThenTrix = stackTable({{&gold, 1}, {&trix, 1}});
  const ColourTable trixThenGold = stackTable({{&trix, 1}, {&gold, 1}});
  const size_t o = at(29, 16, 6);
  // At full strength the first entry replaces the colour entirely, so the second must see exactly
  // this output of gold.
  const V3 first{gold[o], gold[o + 1], gold[o + 2]};
  const Rgb second = sampleTable(trix, first);
  for (size_t c = 0; c < 3; ++c) EXPECT_NEAR(goldThenTrix[o + c], second[c] * 255, 1e-3);
  EXPECT_FLOAT_EQ(goldThenTrix[o], goldThenTrix[o + 1]) << "black and white last: grey";
  EXPECT_GT(std::fabs(trixThenGold[o] - trixThenGold[o + 2]), 1.0f) << "gold last: tinted";
}

TEST(ColourTables, CachesHoldFortySixteenAndFortyTablesAndDropTheOldestFirst) {
  TableCaches caches;
  auto stackOf = [](double ex) {
    return json{{"on", true}, {"st", {{{"id", "x"}, {"a", 1}, {"p", {{"ex", ex}}}}}}};
  };
  // Forty-one different looks, each in a stack of its own, so the look with ex = 0 is the oldest
  // when the limit is passed.
  for (int i = 0; i <= 40; ++i) caches.stack(stackOf(i / 100.0));
  EXPECT_EQ(caches.looks().size(), kLookTables);
  EXPECT_EQ(caches.stacks().size(), kStackTables);
  EXPECT_FALSE(caches.looks().has(json{{"ex", 0.0}}.dump())) << "the first look went first";
  EXPECT_TRUE(caches.looks().has(json{{"ex", 0.01}}.dump()));
  for (int i = 0; i < 20; ++i) caches.quick(json{{"tm", i / 100.0}});
  EXPECT_EQ(caches.quicks().size(), kQuickTables);
  // A quick table of a look whose full table is cached is the full one, and
  // quick tables never enter the full cache.
  EXPECT_EQ(caches.quick(json{{"ex", 0.4}}).get(), caches.look(json{{"ex", 0.4}}).get());
  // tm = 0.19 was the last quick table made, so its absence here cannot be the result of eviction.
  EXPECT_FALSE(caches.looks().has(json{{"tm", 0.19}}.dump()));
  // A stack whose entries are all at strength 0 is not in force: no table.
  EXPECT_EQ(caches.stack(json{{"on", true}, {"st", {{{"id", "x"}, {"a", 0}, {"p", json::object()}}}}}), nullptr);
}

}  // namespace
}  // namespace qf::looks
