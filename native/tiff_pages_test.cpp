#include "native/tiff_pages.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/error.h"
#include "native/tiny_tiff.h"

namespace qf::native {
namespace {

std::vector<std::uint8_t> photo(const std::string& name) {
  std::ifstream in(std::string(QF_FIXTURE_DIR) + "/photos/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(TiffPages, DecodesEveryPageUpright) {
  struct Page {
    int w, h;
    std::uint32_t argb;
  };
  struct Case {
    std::string name;
    std::vector<std::uint8_t> bytes;
    std::vector<Page> pages;  // w 0: passed over
  };
  const Case cases[] = {
      {"two-pages.tif", photo("two-pages.tif"), {{2, 2, 0xFF000000}, {2, 2, 0xFFFF0000}}},
      // Deflate; the first page is stored 3 × 2 and turned by its orientation tag.
      {"two-pages-deflate.tif", photo("two-pages-deflate.tif"), {{2, 3, 0xFFFF0000}, {2, 4, 0xFF0000FF}}},
      // libtiff alone refuses a file whose first directory has no width.
      {"sizeless first page", testing::tinyTiff({{0, 0xFF0000}, {1, 0x00FF00}}), {{0, 0, 0}, {1, 1, 0xFF00FF00}}},
  };
  for (const Case& c : cases) {
    TiffFile tiff(c.bytes);
    ASSERT_EQ(tiff.directories(), static_cast<int>(c.pages.size())) << c.name;
    for (int i = 0; i < tiff.directories(); ++i) {
      const Page& want = c.pages[static_cast<size_t>(i)];
      Surface s = tiff.page(i);
      if (want.w == 0) {
        EXPECT_FALSE(s) << c.name << " page " << i;
        continue;
      }
      ASSERT_TRUE(s) << c.name << " page " << i;
      EXPECT_EQ(cairo_image_surface_get_width(s.get()), want.w) << c.name << " page " << i;
      EXPECT_EQ(cairo_image_surface_get_height(s.get()), want.h) << c.name << " page " << i;
      EXPECT_EQ(pixelAt(s.get(), want.w - 1, want.h - 1), want.argb) << c.name << " page " << i;
    }
  }
}

TEST(TiffPages, RefusesWhatItCannotRead) {
  EXPECT_THROW(TiffFile(photo("notes.jpg")), Error);
  // The strips' offsets overwritten: the file opens, its first page does not read.
  std::vector<std::uint8_t> broken = photo("two-pages-deflate.tif");
  std::fill(broken.begin() + 60, broken.begin() + 100, 0);
  TiffFile tiff(broken);
  EXPECT_THROW(tiff.page(0), Error);
}

}  // namespace
}  // namespace qf::native
