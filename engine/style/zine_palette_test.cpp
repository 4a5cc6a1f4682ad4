/*
 * Tests the choice of palette photos and the colours made from them. Zines are built in memory
 * with numbered photo ids, and features are filled in by hand, so no picture is measured.
 */
#include "engine/style/zine_palette.h"

#include <gtest/gtest.h>

#include <set>

namespace qf::style {
namespace {

model::Zine withPictures(int count) {
  model::Zine z;
  for (int i = 0; i < count; ++i) {
    model::Photo p;
    p.id = "i" + std::to_string(i);
    z.bank.push_back(p);
  }
  // The frames exist but have no photo id set, so nothing counts as placed until a test sets one.
  z.sheets.resize(1);
  z.sheets[0].sides.resize(2);
  z.sheets[0].sides[0].frames.resize(4);
  return z;
}

TEST(ZinePalette, ThePlacedPhotosElseTheFirst24OfPictures) {
  model::Zine z = withPictures(30);
  const std::vector<std::string> first = palettePhotos(z);
  ASSERT_EQ(first.size(), 24u);
  EXPECT_EQ(first.front(), "i0");
  EXPECT_EQ(first.back(), "i23");

  // i29 sits in an earlier frame than i3, so the expected order can only come from the Pictures
  // list.
  z.sheets[0].sides[0].frames[0].id = "i29";
  z.sheets[0].sides[0].frames[2].id = "i3";
  EXPECT_EQ(palettePhotos(z), (std::vector<std::string>{"i3", "i29"})) << "placed ones, in Pictures order";

  // With 50 placed photos the limit is 40, not the 24 for unplaced ones.
  model::Zine many = withPictures(50);
  many.sheets[0].sides[0].frames.resize(50);
  for (int i = 0; i < 50; ++i) many.sheets[0].sides[0].frames[size_t(i)].id = "i" + std::to_string(i);
  EXPECT_EQ(palettePhotos(many).size(), 40u);
}

LookFeatures oneColour(double r, double g, double b) {
  LookFeatures f;
  f.palette[0] = {1, 1, {r, g, b}};
  return f;
}

TEST(ZinePalette, EachColourWithItsPartnerThenNearBlackAndPaper) {
  struct Case {
    const char* what;
    LookFeatures photo;
    std::vector<std::string> want;
  };
  // Mid grey: 128 + 127 × 0.6 = 204.2, rounded to cc, and 128 × 0.25 = 32, or 20 in hex. Yellow
  // has luma 234, so red becomes 255 × 0.45 = 114.75, rounded to 73 hex.
  const Case cases[] = {
      // Luma 128: a lighter partner, c + (255 − c) × 0.6.
      {"mid grey", oneColour(128, 128, 128), {"#808080", "#cccccc", "#202020", "#faf6ee"}},
      // Luma above 150: a darker one, c × 0.45; the near-black is the darkest colour × 0.25.
      {"light yellow", oneColour(255, 240, 150), {"#fff096", "#736c44", "#403c26", "#faf6ee"}},
  };
  for (const Case& c : cases) EXPECT_EQ(zinePalette({&c.photo}), c.want) << c.what;
  EXPECT_TRUE(zinePalette({}).empty()) << "nothing measured: no palette";
}

TEST(ZinePalette, AtMostFourteenColoursWithoutRepeats) {
  LookFeatures f;
  for (int b = 0; b < kPaletteBins; ++b) f.palette[size_t(b)] = {1.0 / kPaletteBins, 1, {20.0 * b, 10.0 * b, 5.0 * b}};
  LookFeatures same = f;
  // The same features are passed twice, so the set comparison checks that no text occurs twice.
  const std::vector<std::string> p = zinePalette({&f, &same});
  EXPECT_LE(p.size(), 14u);
  EXPECT_EQ(std::set<std::string>(p.begin(), p.end()).size(), p.size());
}

}  // namespace
}  // namespace qf::style
