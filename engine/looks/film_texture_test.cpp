// The film texture: the stack's sums, grain that depends only on the photo
// and the look, its weights, and the vignette's reach.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/looks/colour_space.h"
#include "engine/looks/film_texture.h"
#include "engine/looks/presets.h"
#include "engine/looks/table_caches.h"

namespace qf::looks {
namespace {

using nlohmann::json;

// The preset is dereferenced unchecked, so the id must name an existing one.
json entry(const char* id, double a) { return {{"id", id}, {"a", a}, {"p", preset(id)->p}}; }
json stackOf(json entries) { return {{"on", true}, {"st", std::move(entries)}}; }

std::vector<std::uint8_t> flat(int w, int h, std::uint8_t v) {
  std::vector<std::uint8_t> px(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, v);
  for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
  return px;
}

TEST(FilmTexture, AStackSumsItsFilmEntriesAndBlackAndWhiteGrainHasNoColour) {
  // Strength scales each entry's grain, and that product weights its size and colour: the size is
  // (1.125 + 0.25) / 1.15, about 1.196.
  auto t = stackTexture(stackOf({entry("cinestill", 1), entry("portra", 0.5)}));
  ASSERT_TRUE(t);
  EXPECT_NEAR(t->gr, 0.9 + 0.25, 1e-12);
  EXPECT_NEAR(t->gs, (0.9 * 1.25 + 0.25 * 1) / 1.15, 1e-12);
  EXPECT_NEAR(t->gc, (0.9 * 0.45 + 0.25 * 0.35) / 1.15, 1e-12);
  EXPECT_NEAR(t->ha, 0.9, 1e-12);
  EXPECT_NEAR(t->vg, 0.15, 1e-12);
  auto bw = stackTexture(stackOf({entry("trix", 1), entry("hp5", 1)}));
  ASSERT_TRUE(bw);
  EXPECT_EQ(bw->gc, 0);
  EXPECT_EQ(bw->gr, 1.5) << "capped";
  EXPECT_FALSE(stackTexture(stackOf({{{"id", "mine"}, {"a", 1}, {"p", {{"gr", 1}}}}}))) << "older looks have none";
  // Strength 0 skips the entry before it counts as film, so there is no texture at all.
  EXPECT_FALSE(stackTexture(stackOf({entry("gold", 0)})));
}

TEST(FilmTexture, GrainIsTheSameForAPhotoAndLookAndDiffersBetweenPhotos) {
  // Fields run gr, gs, gc, ha, bl, vg. At this size 300 × 1.2 / 1400 is about 0.26, so the coarse
  // lattice takes its floor of 0.35 pixels.
  const Texture t{0.8, 1.2, 0.4, 0, 0, 0};
  auto a = flat(300, 200, 128), b = a, c = a;
  filmGrain(a.data(), 300, 200, t, grainSeed("iphoto1"));
  filmGrain(b.data(), 300, 200, t, grainSeed("iphoto1"));
  filmGrain(c.data(), 300, 200, t, grainSeed("iphoto2"));
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  EXPECT_NE(a, flat(300, 200, 128));
}

// Grain weighs 1 on mid-grey, 0.25 on black and 0.075 on white: the spread
// of the grain over a flat picture follows those weights.
TEST(FilmTexture, GrainIsStrongestInTheMidTones) {
  const Texture t{1, 1, 0, 0, 0, 0};
  auto spread = [&](std::uint8_t level) {
    auto px = flat(400, 400, level);
    filmGrain(px.data(), 400, 400, t, 1);
    double s = 0;
    // Without grain colour the three channels move alike, so red stands for all. On black and
    // white the clamp also cuts off the half of the noise that would leave 0 … 255, which widens
    // the gap to mid-grey.
    for (size_t i = 0; i < px.size(); i += 4) s += std::fabs(px[i] - static_cast<double>(level));
    return s / (400.0 * 400.0);
  };
  const double mid = spread(128), dark = spread(0), light = spread(255);
  EXPECT_GT(mid, 3 * dark * 0.8);
  EXPECT_GT(dark, light);
  EXPECT_GT(light, 0);
}

TEST(FilmTexture, AFullVignetteDarkensTheCornersByUpToThreeQuartersAndSparesTheMiddle) {
  const Texture t{0, 1, 0, 0, 0, 1};
  const int w = 201, h = 201;
  auto px = flat(w, h, 200);
  filmLight(px.data(), w, h, t);
  auto linear = [&](int x, int y) { return srgbDecode(px[(static_cast<size_t>(y) * w + x) * 4] / 255.0); };
  const double before = srgbDecode(200 / 255.0);
  EXPECT_NEAR(linear(100, 100), before, 0.01);
  // In the corner dx and dy are both -1, so (1 + 1) / 2 = 1 gives the full fall-off and leaves 1 -
  // 0.75 = 0.25 of the light. The middle of the top edge gets 0.5 there and keeps about 0.72.
  EXPECT_NEAR(linear(0, 0) / before, 0.25, 0.02);
  EXPECT_GT(linear(100, 0), linear(0, 0));
}

TEST(FilmTexture, HalationGlowsAroundABrightLightMoreThanInsideIt) {
  const Texture t{0, 1, 0, 1.5, 0, 0};
  // With a longer side of 320 the glow grid has one cell a pixel, and the blur radii come to 1 and
  // 4. Three passes spread the light 3 and 12 cells.
  const int w = 320, h = 320;
  auto px = flat(w, h, 40);
  for (int y = 140; y < 180; ++y)
    for (int x = 140; x < 180; ++x)
      for (int c = 0; c < 3; ++c) px[(static_cast<size_t>(y) * w + x) * 4 + c] = 255;
  filmLight(px.data(), w, h, t);
  auto red = [&](int x, int y) { return px[(static_cast<size_t>(y) * w + x) * 4]; };
  auto green = [&](int x, int y) { return px[(static_cast<size_t>(y) * w + x) * 4 + 1]; };
  // The last lit column is 179, so x = 184 is beyond the tight blur and its glow comes from the
  // wider one. Green gets 0.28 of what red gets.
  EXPECT_GT(red(184, 160), 40 + 10) << "the dark ground next to the light turns red";
  EXPECT_GT(red(184, 160) - green(184, 160), 5);
  EXPECT_EQ(red(20, 20), 40) << "far from the light nothing changes";
}

// The whole copy is made row by row; it must equal light, table and grain
// each run over the whole picture in turn.
TEST(FilmTexture, AWholeCopyIsLightThenTableThenGrain) {
  const json stack = stackOf({entry("cinestill", 1)});
  TableCaches caches;
  const PixelTable table(*caches.stack(stack));
  const auto t = stackTexture(stack);
  ASSERT_TRUE(t);
  // 173 is 4 × 43 + 1, so where four pixels are worked at once, each row still leaves one for the
  // plain loop.
  const int w = 173, h = 91;
  std::vector<std::uint8_t> px(static_cast<size_t>(w) * h * 4);
  for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<std::uint8_t>(i % 4 == 3 ? 255 : (i * 37 + i / 700) % 256);
  auto passes = px;
  filmLight(passes.data(), w, h, *t);
  table.apply(passes.data(), passes.size() / 4);
  filmGrain(passes.data(), w, h, *t, 5);
  // The two agree because the glow maps are built from the whole picture before the first row is
  // written, and each later step reads only its own row.
  filterPixels(px.data(), w, h, table, t, 5);
  EXPECT_EQ(px, passes);
}

}  // namespace
}  // namespace qf::looks
