// Applying a stack's table to 8-bit pixels: the vector loop against the
// plain one, the ends of the range, the identity.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

#include "engine/looks/pixel_table.h"
#include "engine/looks/presets.h"
#include "engine/looks/table_caches.h"

namespace qf::looks {
namespace {

using nlohmann::json;

std::vector<std::uint8_t> noise(size_t pixels) {
  std::mt19937 rng(7);
  std::vector<std::uint8_t> px(pixels * 4);
  for (auto& v : px) v = static_cast<std::uint8_t>(rng() & 255);
  return px;
}

TEST(PixelTables, TheVectorLoopStaysWithinOneLevelOfThePlainOne) {
  TableCaches caches;
  const std::vector<std::uint8_t> in = noise(20001);  // odd: the last pixel takes the plain path
  for (const Preset& p : presets()) {
    const json stack = {{"on", true}, {"st", {{{"id", p.id}, {"a", 0.8}, {"p", p.p}}}}};
    const PixelTable t(*caches.stack(stack));
    std::vector<std::uint8_t> vec = in, plain = in;
    t.apply(vec.data(), in.size() / 4);
    t.applyScalar(plain.data(), in.size() / 4);
    int worst = 0;
    for (size_t i = 0; i < in.size(); ++i) {
      if (i % 4 == 3) {
        ASSERT_EQ(vec[i], in[i]) << "alpha is untouched";
        continue;
      }
      worst = std::max(worst, std::abs(vec[i] - plain[i]));
    }
    EXPECT_LE(worst, 1) << p.id;
  }
}

TEST(PixelTables, TheIdentityLeavesPixelsAndTheEndsMapToTheLastGridPoints) {
  const PixelTable identity(stackTable({}));
  std::vector<std::uint8_t> px = noise(4096), before = px;
  identity.apply(px.data(), 4096);
  EXPECT_EQ(px, before);
  // 255 sits on cell 31 with fraction 1: exactly the table's last point.
  ColourTable t = stackTable({});
  t[t.size() - 3] = 17;
  t[t.size() - 2] = 99;
  t[t.size() - 1] = 201;
  const PixelTable moved(t);
  for (int vector = 0; vector < 2; ++vector) {
    std::uint8_t two[8] = {255, 255, 255, 9, 255, 255, 255, 9};
    vector ? moved.apply(two, 2) : moved.applyScalar(two, 2);
    EXPECT_EQ(two[0], 17);
    EXPECT_EQ(two[1], 99);
    EXPECT_EQ(two[2], 201);
    EXPECT_EQ(two[3], 9);
  }
}

}  // namespace
}  // namespace qf::looks
