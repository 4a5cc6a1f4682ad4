#include "native/heif_image.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/error.h"

namespace qf::native {
namespace {

std::vector<std::uint8_t> photo(const std::string& name) {
  std::ifstream in(std::string(QF_FIXTURE_DIR) + "/photos/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool near(std::uint32_t argb, std::uint32_t want, int tolerance) {
  for (int shift : {0, 8, 16, 24})
    if (std::abs(static_cast<int>((argb >> shift) & 255) - static_cast<int>((want >> shift) & 255)) > tolerance)
      return false;
  return true;
}

// Both files hold the 16 × 8 picture (red left half, blue right half) as
// stored; their camera data's orientation is not applied again.
TEST(HeifImage, DecodesEveryTopLevelImage) {
  struct Case {
    const char* file;
    int images;
  };
  for (const Case& c : {Case{"two-images.heic", 2}, Case{"orient-6.heic", 1}}) {
    const std::vector<std::uint8_t> bytes = photo(c.file);
    HeifFile heif(bytes);
    ASSERT_EQ(heif.images(), c.images) << c.file;
    for (int i = 0; i < c.images; ++i) {
      Surface s = heif.image(i);
      EXPECT_EQ(cairo_image_surface_get_width(s.get()), 16) << c.file;
      EXPECT_EQ(cairo_image_surface_get_height(s.get()), 8) << c.file;
      EXPECT_TRUE(near(pixelAt(s.get(), 2, 6), 0xFFE01E1E, 40)) << c.file << " " << std::hex << pixelAt(s.get(), 2, 6);
      EXPECT_TRUE(near(pixelAt(s.get(), 13, 6), 0xFF2020E0, 40)) << c.file << " " << std::hex << pixelAt(s.get(), 13, 6);
    }
  }
}

TEST(HeifImage, NoImageInWhatIsNoHeif) {
  std::vector<std::uint8_t> cut = photo("two-images.heic");
  cut.resize(900);
  for (const auto& bytes : {photo("notes.jpg"), photo("orient-1.jpg"), cut, std::vector<std::uint8_t>{}}) {
    try {
      HeifFile heif(bytes);
      ADD_FAILURE() << "read " << bytes.size() << " bytes";
    } catch (const Error& e) {
      EXPECT_STREQ(e.what(), "no image found in file");
    }
  }
}

// Files the fuzzer made: a grid that declares 16 × 8 but whose own record
// would have it decode to hundreds of megapixels is refused, or comes out
// near the size it declares.
TEST(HeifImage, AGridDecodesNoLargerThanItDeclares) {
  for (const char* name : {"grid-decodes-20020x26725-declares-16x8.heic", "grid-decodes-5225x29552-declares-16x8.heic"}) {
    std::ifstream in(std::string(QF_FIXTURE_DIR) + "/../fuzz/crashes/heif/" + name, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_FALSE(bytes.empty()) << name;
    std::optional<HeifFile> file;
    try {
      file.emplace(bytes);
    } catch (const Error&) {
      continue;  // refused whole
    }
    HeifFile& heif = *file;
    for (int i = 0; i < heif.images(); ++i) {
      try {
        Surface s = heif.image(i);
        EXPECT_LE(cairo_image_surface_get_width(s.get()), 16 + 1024) << name << " " << i;
        EXPECT_LE(cairo_image_surface_get_height(s.get()), 16 + 1024) << name << " " << i;
      } catch (const Error&) {
      }
    }
  }
}

}  // namespace
// An image derived from an item libheif does not take for an image made
// libheif 1.15 abort on an assertion: such a file is refused before it decodes.
TEST(HeifImage, AnImageDerivedFromNoKnownImageIsRefused) {
  std::ifstream in(std::string(QF_FIXTURE_DIR) + "/../fuzz/crashes/heif/iden-derived-from-unknown-item-type.heic",
                   std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  ASSERT_FALSE(bytes.empty());
  EXPECT_THROW(HeifFile{bytes}, Error);
}

}  // namespace qf::native
