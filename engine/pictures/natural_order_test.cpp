#include "engine/pictures/natural_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace qf::pictures {
namespace {

TEST(NaturalOrder, Pairs) {
  struct Case {
    const char* a;
    const char* b;
    int sign;
  } cases[] = {
      {"img2.jpg", "img10.jpg", -1},
      {"img10.jpg", "img2.jpg", 1},
      {"IMG_0009.JPG", "img_0010.jpg", -1},  // case does not count before the numbers do
      {"a1b2", "a1b10", -1},
      {"trip/day2/img1.jpg", "trip/day10/img1.jpg", -1},
      {"photo.jpg", "photo1.jpg", -1},
      {"photo", "photo 2", -1},
      {"99999999999999999999998", "99999999999999999999999", -1},  // longer than any integer
      {"x007", "x7", -1},  // same value: a plain comparison decides, so the order is total
      {"Beach.jpg", "beach.jpg", -1},
      {"same.jpg", "same.jpg", 0},
      {"", "a", -1},
  };
  for (const auto& c : cases) {
    int got = naturalCompare(c.a, c.b);
    EXPECT_EQ((got > 0) - (got < 0), c.sign) << c.a << " vs " << c.b;
  }
}

TEST(NaturalOrder, SortsAFolder) {
  std::vector<std::string> names = {"img10.jpg", "IMG1.jpg", "img2.jpg", "a/img3.jpg", "img1.jpg", "b.png"};
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) { return naturalLess(a, b); });
  EXPECT_EQ(names, (std::vector<std::string>{"a/img3.jpg", "b.png", "IMG1.jpg", "img1.jpg", "img2.jpg", "img10.jpg"}));
}

}  // namespace
}  // namespace qf::pictures
