// Pictures that declare more pixels than the limit (decompression bombs: a
// few bytes for gigabytes of raster) are refused by every decoder before it
// decodes them, with the picture's size in the reason.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/error.h"
#include "native/files/read_file.h"
#include "native/heif_image.h"
#include "native/image_decode.h"
#include "native/pdf_pages.h"
#include "native/tiff_pages.h"
#include "native/tiny_tiff.h"

namespace qf::native {
namespace {

std::vector<std::uint8_t> photo(const std::string& name) {
  std::vector<std::uint8_t> bytes;
  EXPECT_EQ(files::readFile(std::string(QF_FIXTURE_DIR) + "/photos/" + name, bytes), 0) << name;
  return bytes;
}

std::string refusal(const std::function<void()>& decode) {
  try {
    decode();
  } catch (const Error& e) {
    return e.what();
  }
  return "(decoded)";
}

TEST(PictureLimit, EveryDecoderRefusesWhatIsOverItBeforeDecoding) {
  const auto jpeg = photo("bomb.jpg"), png = photo("bomb.png"), webp = photo("bomb.webp"), heif = photo("bomb.heic");
  const auto pdf = photo("three-pages.pdf");
  const auto tiff = testing::tinyTiff({{300, 0xFF0000}});
  struct Case {
    const char* what;
    std::function<void()> decode;
    std::string reason;
  } cases[] = {
      {"a 2.7 KB JPEG", [&] { decodeImage(jpeg); },
       "the picture is 20000 × 20000 pixels (400 megapixels), more than the 250 megapixels allowed"},
      {"a 49 KB PNG", [&] { decodeImage(png); },
       "the picture is 20000 × 20000 pixels (400 megapixels), more than the 250 megapixels allowed"},
      {"a 41-byte WebP", [&] { decodeImage(webp); },
       "the picture is 16383 × 16383 pixels (268.4 megapixels), more than the 250 megapixels allowed"},
      {"an 836-byte HEIF", [&] { HeifFile(heif).image(0); },
       "the picture is 20000 × 20000 pixels (400 megapixels), more than the 250 megapixels allowed"},
      // The limit is a setting: these two are held to a small one.
      {"a TIFF page", [&] { TiffFile(tiff).page(0, 0.0002); }, "the picture is 300 × 1 pixels"},
      {"a PDF page", [&] { PdfDocument(pdf).page(0, 72, 0.05); }, "the picture is 298 × 420 pixels"},
  };
  for (const Case& c : cases) {
    const std::string got = refusal(c.decode);
    EXPECT_EQ(got.substr(0, c.reason.size()), c.reason) << c.what;
  }
  // A limit set higher lets the same kind of picture through.
  EXPECT_NO_THROW(decodeImage(photo("orient-1.jpg"), 0, 0.0002));
}

}  // namespace
}  // namespace qf::native
