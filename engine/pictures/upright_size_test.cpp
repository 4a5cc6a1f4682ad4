/*
 * Checks that the shown size follows the orientation, with fixture files in three formats, and
 * that bytes too short for a header give no size. Fixtures are read whole from the directory the
 * build passes in `QF_FIXTURE_DIR`.
 */
#include "engine/pictures/upright_size.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace qf::pictures {
namespace {

// A file that cannot be opened gives an empty vector, not an error.
std::vector<std::uint8_t> fixture(const std::string& name) {
  std::ifstream in(std::string(QF_FIXTURE_DIR) + "/photos/" + name, std::ios::binary);
  // Stream buffer iterators take the bytes as they are, where formatted reads would skip
  // whitespace.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every fixture is stored 16 × 8; orientations 5 to 8 show it 8 × 16.
TEST(UprightSize, TurnedPicturesSwapTheirSides) {
  struct Case {
    const char* file;
    std::uint64_t w, h;
  };
  // Orientations 1 and 4 keep 16 × 8; 5, 6 and 8 swap it. Orientation 6 comes back as PNG and
  // WebP, so EXIF outside JPEG is covered too.
  for (const Case& c : std::initializer_list<Case>{{"orient-1.jpg", 16, 8},
                                                   {"orient-4.jpg", 16, 8},
                                                   {"orient-5.jpg", 8, 16},
                                                   {"orient-6.jpg", 8, 16},
                                                   {"orient-8.jpg", 8, 16},
                                                   {"orient-6.png", 8, 16},
                                                   {"orient-6.webp", 8, 16}}) {
    const auto size = uprightSize(fixture(c.file));
    // Must stop the test here, since the next lines read through the optional.
    ASSERT_TRUE(size) << c.file;
    EXPECT_EQ(size->w, c.w) << c.file;
    EXPECT_EQ(size->h, c.h) << c.file;
  }
  EXPECT_FALSE(uprightSize(std::vector<std::uint8_t>{'G', 'I'}));
}

}  // namespace
}  // namespace qf::pictures
