/*
 * Checks the arithmetic that decides how large a picture is decoded: the fraction needed, its
 * rounding to JPEG eighths or whole shrink factors, and the shape test for smaller copies. Each
 * test runs a table of cases and prints the inputs of a failing one; rows with zero, negative,
 * infinite or NaN values pin down the fallbacks.
 */
#include "engine/pictures/decode_scale.h"

#include <gtest/gtest.h>

#include <limits>

namespace qf::pictures {
namespace {

TEST(DecodeScale, TheLargerReachOfWidthAndHeightWithinTheFullSize) {
  struct Case {
    double spanW, spanH, fullW, fullH, want;
  };
  const double inf = std::numeric_limits<double>::infinity();
  // The larger ratio wins: in the second row 877 / 6000 is about 0.146 and 1240 / 4000 is 0.31. A
  // span of zero is raised to 1e-6.
  for (const Case& c : std::initializer_list<Case>{
           {1500, 1000, 6000, 4000, 0.25},
           {877, 1240, 6000, 4000, 0.31},  // a landscape photo filling a portrait panel: its height decides
           {-1500, 1000, 6000, 4000, 0.25},  // mirrored
           {9000, 6000, 6000, 4000, 1},    // enlarged: the full size is all there is
           {0, 0, 6000, 4000, 1e-6},
           {100, 100, 0, 4000, 1},  // no size known: decoded whole
           {inf, 100, 6000, 4000, 1},
       })
    EXPECT_DOUBLE_EQ(neededScale(c.spanW, c.spanH, c.fullW, c.fullH), c.want) << c.spanW << " × " << c.spanH;
}

TEST(DecodeScale, TheSmallestEighthThatGivesTheScale) {
  struct Case {
    double scale;
    int want;
  };
  // 0.126 × 8 = 1.008 rounds up to 2, since one eighth would give less than asked. Negative and
  // NaN scales end at 1, those above 1 at 8.
  for (const Case& c : std::initializer_list<Case>{
           {1e-6, 1}, {0.04, 1}, {0.125, 1}, {0.126, 2}, {0.31, 3}, {0.375, 3},
           {0.5, 4}, {0.9, 8}, {1, 8}, {3, 8}, {-1, 1}, {std::numeric_limits<double>::quiet_NaN(), 1}})
    EXPECT_EQ(decodeEighths(c.scale), c.want) << c.scale;
}

TEST(DecodeScale, TheLargestWholeShrinkThatGivesTheScale) {
  struct Case {
    double scale;
    int want;
  };
  // 1 / 0.3 is 3.33, cut to 3 because shrinking by 4 would leave only 0.25. Zero gives an infinite
  // quotient, held to a million.
  for (const Case& c : std::initializer_list<Case>{
           {0.04, 25}, {0.25, 4}, {0.3, 3}, {1.0 / 3, 3}, {0.5, 2}, {0.51, 1}, {1, 1}, {3, 1},
           {0, 1000000}, {-1, 1}, {std::numeric_limits<double>::quiet_NaN(), 1}})
    EXPECT_EQ(shrinkFactor(c.scale), c.want) << c.scale;
}

TEST(DecodeScale, ACopyOfTheSameShapeWithinAPixel) {
  struct Case {
    double w, h, fullW, fullH;
    bool same;
  };
  // In the rounded row 301 × 899 − 225 × 1201 = 374, under 1201 + 899 = 2100; in the turned one
  // the difference is 564480 against a limit of 7056.
  for (const Case& c : std::initializer_list<Case>{
           {320, 240, 4032, 3024, true},
           {300, 225, 1200, 900, true},
           {301, 225, 1201, 899, true},  // rounded
           {240, 320, 4032, 3024, false},  // turned
           {320, 180, 4032, 3024, false},  // cropped to another shape
           {0, 240, 4032, 3024, false},
       })
    EXPECT_EQ(sameShape(c.w, c.h, c.fullW, c.fullH), c.same) << c.w << " × " << c.h;
}

}  // namespace
}  // namespace qf::pictures
