/*
 * Checks the sizes read from fixture pictures and from headers built byte by byte, and that bytes
 * which end early or belong to no known format give none. The hand-built cases cover what a plain
 * header read would miss: a GIF frame larger than its screen and a BMP with a negative height.
 */
#include "engine/pictures/declared_size.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace qf::pictures {
namespace {

// A file that cannot be opened gives an empty list and no error; in the table of sizes that shows
// as a failed ASSERT_TRUE naming the file.
std::vector<std::uint8_t> fixture(const std::string& name) {
  std::ifstream in(std::string(QF_FIXTURE_DIR) + "/photos/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Takes ints so that letters and numbers can stand in one list.
std::vector<std::uint8_t> bytes(std::initializer_list<int> list) {
  std::vector<std::uint8_t> out;
  for (int b : list) out.push_back(static_cast<std::uint8_t>(b));
  return out;
}

TEST(DeclaredSize, ReadsEachHeader) {
  struct Case {
    const char* file;
    std::uint64_t w, h;
  } cases[] = {
      {"bomb.jpg", 20000, 20000}, {"bomb.png", 20000, 20000}, {"bomb.webp", 16383, 16383},
      {"orient-1.jpg", 16, 8},    {"orient-6.png", 16, 8},
  };
  for (const auto& c : cases) {
    auto size = declaredSize(fixture(c.file));
    ASSERT_TRUE(size) << c.file;
    EXPECT_EQ(size->w, c.w) << c.file;
    EXPECT_EQ(size->h, c.h) << c.file;
  }
  // A GIF's screen of 10 × 10 holding a frame that reaches to 30000 × 20.
  auto gif = declaredSize(bytes({'G', 'I', 'F', '8', '9', 'a', 10, 0, 10, 0, 0, 0, 0,  //
                                 0x2C, 0x10, 0x27, 0, 0, 0x20, 0x4E, 20, 0, 0, 2, 0, 0x3B}));
  // The frame starts at 0x2710 = 10000 and is 0x4E20 = 20000 wide, so its right edge decides the
  // width.
  ASSERT_TRUE(gif);
  EXPECT_EQ(gif->w, 30000u);
  EXPECT_EQ(gif->h, 20u);
  // A BMP stored top down: its height is negative.
  std::vector<std::uint8_t> bmp(54, 0);
  // The 40 is the header length, which selects the 32-bit reading of the sides.
  bmp[0] = 'B', bmp[1] = 'M', bmp[14] = 40;
  bmp[18] = 0x20, bmp[19] = 0x4E;                                 // 20000 wide
  bmp[22] = 0xE0, bmp[23] = 0xB1, bmp[24] = 0xFF, bmp[25] = 0xFF;  // −20000 high
  auto b = declaredSize(bmp);
  ASSERT_TRUE(b);
  EXPECT_EQ(b->w, 20000u);
  EXPECT_EQ(b->h, 20000u);
}

TEST(DeclaredSize, NoneWhenTheBytesEndFirstOrAreNoPicture) {
  std::vector<std::uint8_t> jpeg = fixture("bomb.jpg");
  jpeg.resize(40);  // before its frame header
  EXPECT_FALSE(declaredSize(jpeg));
  // Six bytes are just enough for the reader to reach the length at 4, which reads 0 where 2 is
  // the least possible.
  EXPECT_FALSE(declaredSize(bytes({0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x00})));  // a length that cannot be
  EXPECT_FALSE(declaredSize(bytes({'%', 'P', 'D', 'F'})));
  EXPECT_FALSE(declaredSize({}));
}

}  // namespace
}  // namespace qf::pictures
