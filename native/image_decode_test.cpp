#include "native/image_decode.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/error.h"
#include "engine/pictures/file_kind.h"
#include "native/jpeg_encode.h"

namespace qf::native {
namespace {

std::vector<uint8_t> fixture(const std::string& name) {
  std::ifstream in(std::string(QF_FIXTURE_DIR) + "/zines/drawn/p/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The fixtures: a sunset 160 × 120 (a yellow sun at 110, 40), a tree 90 × 140,
// and a teal square with a white disc, 120 × 120, as PNG and as WebP.
TEST(ImageDecode, ReadsEachFormatAtItsSize) {
  struct Case {
    const char* file;
    const char* type;
    int w, h;
    int x, y;
    uint32_t rgb;  // the colour there, each channel within 12
  };
  const Case cases[] = {
      {"sunset.jpg", "image/jpeg", 160, 120, 110, 40, 0xF2E14C},
      {"tree.jpg", "image/jpeg", 90, 140, 45, 100, 0x7A1F5A},
      {"dots.png", "image/png", 120, 120, 20, 60, 0x2F9E8F},
      {"dots.webp", "image/webp", 120, 120, 60, 60, 0xFFFFFF},
  };
  for (const Case& c : cases) {
    const auto bytes = fixture(c.file);
    EXPECT_EQ(pictures::sniffType(bytes), c.type);
    EXPECT_TRUE(decodesType(c.type));
    Surface s = decodeImage(bytes);
    EXPECT_EQ(cairo_image_surface_get_width(s.get()), c.w) << c.file;
    EXPECT_EQ(cairo_image_surface_get_height(s.get()), c.h) << c.file;
    const uint32_t p = pixelAt(s.get(), c.x, c.y);
    EXPECT_EQ(p >> 24, 255u) << c.file;
    for (int shift : {0, 8, 16})
      EXPECT_NEAR(static_cast<int>((p >> shift) & 255), static_cast<int>((c.rgb >> shift) & 255), 12)
          << c.file << " channel " << shift;
  }
}

// The orientation fixtures all store one 16 × 8 picture (red left half, blue
// right half, a green top row) and differ only in their EXIF orientation.
TEST(ImageDecode, TurnsPicturesUprightByTheirOrientation) {
  struct Case {
    const char* file;
    int w, h;
    int redX, redY, blueX, blueY, greenX, greenY;
  };
  const Case cases[] = {
      {"orient-1.jpg", 16, 8, 3, 4, 12, 4, 8, 0},  {"orient-2.jpg", 16, 8, 12, 4, 3, 4, 8, 0},
      {"orient-3.jpg", 16, 8, 12, 4, 3, 4, 8, 7},  {"orient-4.jpg", 16, 8, 3, 4, 12, 4, 8, 7},
      {"orient-5.jpg", 8, 16, 4, 3, 4, 12, 0, 8},  {"orient-6.jpg", 8, 16, 4, 3, 4, 12, 7, 8},
      {"orient-7.jpg", 8, 16, 4, 12, 4, 3, 7, 8},  {"orient-8.jpg", 8, 16, 4, 12, 4, 3, 0, 8},
      {"orient-6.png", 8, 16, 4, 3, 4, 12, 7, 8},  {"orient-6.webp", 8, 16, 4, 3, 4, 12, 7, 8},
  };
  const auto channel = [](uint32_t p, int shift) { return static_cast<int>((p >> shift) & 255); };
  for (const Case& c : cases) {
    std::ifstream in(std::string(QF_FIXTURE_DIR) + "/photos/" + c.file, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    Surface s = decodeImage(bytes);
    ASSERT_EQ(cairo_image_surface_get_width(s.get()), c.w) << c.file;
    ASSERT_EQ(cairo_image_surface_get_height(s.get()), c.h) << c.file;
    const uint32_t red = pixelAt(s.get(), c.redX, c.redY), blue = pixelAt(s.get(), c.blueX, c.blueY),
                   green = pixelAt(s.get(), c.greenX, c.greenY);
    EXPECT_GT(channel(red, 16), channel(red, 0) + 60) << c.file << ": red half";
    EXPECT_GT(channel(blue, 0), channel(blue, 16) + 60) << c.file << ": blue half";
    EXPECT_GT(channel(green, 8), std::max(channel(green, 16), channel(green, 0))) << c.file << ": green edge";
  }
}

// A JPEG in eighths of its size, at least the part asked for; a WebP at
// the part asked for; a PNG shrunk by the largest whole factor that gives it.
TEST(ImageDecode, ReducedDecodesGiveAtLeastThePartAskedFor) {
  struct Case {
    const char* file;
    double scale;
    int w, h;
  };
  for (const Case& c : std::initializer_list<Case>{{"sunset.jpg", 1, 160, 120},
                                                   {"sunset.jpg", 0.5, 80, 60},
                                                   {"sunset.jpg", 0.3, 60, 45},
                                                   {"sunset.jpg", 0.01, 20, 15},
                                                   {"tree.jpg", 0.25, 23, 35},
                                                   {"dots.webp", 0.25, 30, 30},
                                                   {"dots.png", 0.25, 30, 30},
                                                   {"dots.png", 0.3, 40, 40},
                                                   {"dots.png", 1, 120, 120}}) {
    Surface s = decodeImage(fixture(c.file), c.scale);
    EXPECT_EQ(cairo_image_surface_get_width(s.get()), c.w) << c.file << " at " << c.scale;
    EXPECT_EQ(cairo_image_surface_get_height(s.get()), c.h) << c.file << " at " << c.scale;
  }
  // At least 50 pixels on the longer side: 3/8 of the sunset's 160.
  Surface fifty = decodeAtLeast(fixture("sunset.jpg"), 50);
  EXPECT_EQ(cairo_image_surface_get_width(fifty.get()), 60);
}

TEST(ImageDecode, ScaledCopyAndBrokenFiles) {
  Surface half = decodeImage(fixture("sunset.jpg"), 0.5);
  EXPECT_EQ(cairo_image_surface_get_width(half.get()), 80);
  Surface copy = scaledCopy(half.get(), 40);
  EXPECT_EQ(cairo_image_surface_get_width(copy.get()), 40);
  EXPECT_EQ(cairo_image_surface_get_height(copy.get()), 30);

  auto jpeg = fixture("sunset.jpg");
  jpeg.resize(40);
  EXPECT_THROW(decodeImage(jpeg), Error);
  EXPECT_THROW(decodeImage(std::vector<uint8_t>{'G', 'I', 'F', '8'}), Error);
  auto png = fixture("dots.png");
  png.resize(60);
  EXPECT_THROW(decodeImage(png), Error);

  // After the header chunk, a text chunk that declares a gigabyte: refused
  // without libpng making room for it.
  auto declared = fixture("dots.png");
  const std::vector<uint8_t> huge{0x40, 0, 0, 0, 't', 'E', 'X', 't', 'a', 'b', 'c'};
  declared.insert(declared.begin() + 8 + 25, huge.begin(), huge.end());
  try {
    decodeImage(declared);
    ADD_FAILURE() << "decoded";
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "cannot decode the PNG picture: a part of it is longer than the file");
  }
}

// A 900 × 700 JPEG of noise, larger than the head a file is first read in.
std::vector<uint8_t> largeJpeg() {
  Surface noise = makeSurface(900, 700);
  auto* px = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(noise.get()));
  uint32_t seed = 7;
  for (int i = 0; i < 900 * 700; ++i) px[i] = 0xFF000000u | ((seed = seed * 1664525u + 1013904223u) >> 8);
  cairo_surface_mark_dirty(noise.get());
  return encodeJpeg(noise.get(), 100);
}

// Files written into a folder of this test's own, removed with it.
struct Scratch {
  const std::string dir = ::testing::TempDir() + "qf-decode-file-" + std::to_string(getpid());
  Scratch() { std::filesystem::create_directories(dir); }
  ~Scratch() { std::filesystem::remove_all(dir); }
  std::string write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    std::ofstream(dir + "/" + name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                            static_cast<std::streamsize>(bytes.size()));
    return dir + "/" + name;
  }
};

// A JPEG larger than its head is streamed from its file: the same pixels as
// from its bytes, the same refusals.
TEST(ImageDecode, FilesDecodeAsTheirBytes) {
  const std::vector<uint8_t> big = largeJpeg();
  ASSERT_GT(big.size(), 256u * 1024);
  const Scratch scratch;
  auto write = [&](const std::string& name, const std::vector<uint8_t>& bytes) { return scratch.write(name, bytes); };
  for (const auto& [name, bytes] : {std::pair<std::string, std::vector<uint8_t>>{"big.jpg", big},
                                    {"sunset.jpg", fixture("sunset.jpg")},
                                    {"dots.webp", fixture("dots.webp")}})
    for (double scale : {1.0, 0.3}) {
      Surface fromFile = decodeImageFile(write(name, bytes), scale), fromBytes = decodeImage(bytes, scale);
      EXPECT_EQ(compareImages(fromFile.get(), fromBytes.get(), 0).differing, 0) << name << " at " << scale;
      EXPECT_TRUE(compareImages(fromFile.get(), fromBytes.get(), 0).sameSize) << name << " at " << scale;
    }
  std::vector<uint8_t> cut(big.begin(), big.begin() + static_cast<std::ptrdiff_t>(big.size() * 3 / 4));
  EXPECT_THROW(decodeImageFile(write("cut.jpg", cut)), Error);
  EXPECT_THROW(decodeImageFile(write("big.jpg", big), 1, 0.1), Error);  // 0.63 megapixels over a limit of 0.1
  EXPECT_THROW(decodeImageFile(scratch.dir + "/none.jpg"), Error);
}

// A part of a large JPEG is set aside with a margin and its place, its
// pixels those of the whole; a file cut short past the part still fails,
// and a turned picture comes whole.
TEST(ImageDecode, APartOfALargeJpegHasTheWholesPixels) {
  const std::vector<uint8_t> big = largeJpeg();
  ASSERT_GT(big.size(), 256u * 1024);
  const Scratch scratch;
  auto write = [&](const std::string& name, const std::vector<uint8_t>& bytes) { return scratch.write(name, bytes); };
  const std::string file = write("big.jpg", big);
  auto pixel = [](cairo_surface_t* s, int x, int y) {
    return reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s) +
                                             static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(s))[x];
  };
  for (double scale : {1.0, 0.375})
    for (const PictureRegion& part : {PictureRegion{0.3, 0.2, 0.6, 0.9}, PictureRegion{0, 0, 0.1, 1},
                                      PictureRegion{0.93, 0.97, 1, 1}}) {
      Surface whole = decodeImageFile(file, scale), cut = decodeImageFile(file, scale, pictures::defaultMaxMegapixels, part);
      const int W = cairo_image_surface_get_width(whole.get()), H = cairo_image_surface_get_height(whole.get());
      const auto crop = cropOf(cut.get());
      ASSERT_TRUE(crop) << scale;
      EXPECT_EQ(crop->fullW, W);
      EXPECT_EQ(crop->fullH, H);
      const int x0 = static_cast<int>(std::floor(part.x0 * W)), x1 = static_cast<int>(std::ceil(part.x1 * W));
      const int y0 = static_cast<int>(std::floor(part.y0 * H)), y1 = static_cast<int>(std::ceil(part.y1 * H));
      ASSERT_LE(crop->x, std::max(0, x0 - 1));
      ASSERT_LE(crop->y, std::max(0, y0 - 1));
      ASSERT_GE(crop->x + cairo_image_surface_get_width(cut.get()), std::min(W, x1 + 1));
      ASSERT_GE(crop->y + cairo_image_surface_get_height(cut.get()), std::min(H, y1 + 1));
      EXPECT_LT(cairo_image_surface_get_width(cut.get()) * cairo_image_surface_get_height(cut.get()), W * H / 2);
      int differing = 0;
      for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) differing += pixel(whole.get(), x, y) != pixel(cut.get(), x - crop->x, y - crop->y);
      EXPECT_EQ(differing, 0) << scale << " " << part.x0 << "," << part.y0;
    }
  std::vector<uint8_t> cutShort(big.begin(), big.begin() + static_cast<std::ptrdiff_t>(big.size() * 3 / 4));
  EXPECT_THROW(decodeImageFile(write("cut.jpg", cutShort), 1, pictures::defaultMaxMegapixels, {0, 0, 0.2, 0.2}), Error);
  // The EXIF block of a picture turned a quarter, put into the large one.
  const std::vector<uint8_t> turned = [&] {
    std::ifstream in(std::string(QF_FIXTURE_DIR) + "/photos/orient-6.jpg", std::ios::binary);
    const std::vector<uint8_t> small{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::size_t at = 2;
    while (small[at + 1] != 0xE1) at += 2 + (small[at + 2] << 8 | small[at + 3]);
    std::vector<uint8_t> out(big.begin(), big.begin() + 2);
    out.insert(out.end(), small.begin() + static_cast<std::ptrdiff_t>(at),
               small.begin() + static_cast<std::ptrdiff_t>(at + 2 + (small[at + 2] << 8 | small[at + 3])));
    out.insert(out.end(), big.begin() + 2, big.end());
    return out;
  }();
  Surface upright = decodeImageFile(write("turned.jpg", turned), 1, pictures::defaultMaxMegapixels, {0, 0, 0.2, 0.2});
  EXPECT_FALSE(cropOf(upright.get()));
  EXPECT_EQ(cairo_image_surface_get_width(upright.get()), 700);
}

}  // namespace
}  // namespace qf::native
