#include "engine/draw/painter.h"

#include <gtest/gtest.h>

#include "engine/error.h"

namespace qf::draw {
namespace {

TEST(Color, ParsesAndWritesHex) {
  struct Case {
    const char* in;
    Color want;
    const char* hex;
  };
  const Case cases[] = {
      {"#ff0000", {255, 0, 0, 255}, "#ff0000"},
      {"#2F9E8F22", {0x2f, 0x9e, 0x8f, 0x22}, "#2f9e8f22"},
      {"#E5472F", {0xe5, 0x47, 0x2f, 255}, "#e5472f"},
      {"#FFFFFFFF", {255, 255, 255, 255}, "#ffffff"},
      {"#00000000", {0, 0, 0, 0}, "#00000000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    const Color got = Color::parse(c.in);
    EXPECT_EQ(got, c.want);
    EXPECT_EQ(got.hex(), c.hex);
  }
}

TEST(Color, RefusesMalformedInput) {
  for (const char* bad : {"", "#", "ff0000", "#ff000", "#ff00000", "#gg0000", "#ff0000ff0", "red", " #ff0000",
                          "#ff0000 ", "#12345z"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(Color::parse(bad), qf::Error);
  }
}

TEST(Path, RoundRectClampsRadiusToHalfTheShorterSide) {
  Path p;
  p.roundRect(0, 0, 10, 4, 5);
  ASSERT_EQ(p.verbs().size(), 10u);  // move, 4 × (line, cubic), close
  EXPECT_EQ(p.verbs().front(), Path::Verb::Move);
  EXPECT_EQ(p.verbs().back(), Path::Verb::Close);
  // Radius 2: the top edge runs from x 2 to x 8 and the right side meets its middle at y 2.
  EXPECT_DOUBLE_EQ(p.points()[0], 2);
  EXPECT_DOUBLE_EQ(p.points()[1], 0);
  EXPECT_DOUBLE_EQ(p.points()[2], 8);
  EXPECT_DOUBLE_EQ(p.points()[3], 0);
  EXPECT_DOUBLE_EQ(p.points()[8], 10);  // end point of the first corner
  EXPECT_DOUBLE_EQ(p.points()[9], 2);
  EXPECT_DOUBLE_EQ(p.points()[10], 10);  // the right side collapses to a point
  EXPECT_DOUBLE_EQ(p.points()[11], 2);
}

TEST(Path, RoundRectWithoutRadiusIsARect) {
  Path round, plain;
  round.roundRect(1, 2, 3, 4, 0);
  plain.rect(1, 2, 3, 4);
  EXPECT_EQ(round.verbs(), plain.verbs());
  EXPECT_EQ(round.points(), plain.points());
  EXPECT_EQ(plain.points(), (std::vector<double>{1, 2, 4, 2, 4, 6, 1, 6}));
}

}  // namespace
}  // namespace qf::draw
