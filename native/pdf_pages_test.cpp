#include "native/pdf_pages.h"

#include <gtest/gtest.h>

#include <fstream>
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

// Red and blue: which of the two dominates a pixel.
char hue(std::uint32_t argb) {
  const int r = (argb >> 16) & 255, b = argb & 255;
  return r > b + 80 ? 'r' : b > r + 80 ? 'b' : '?';
}

// Three A6 pages (297.64 × 419.53 pt), the third turned by /Rotate 270.
TEST(PdfPages, DrawsEachPageAtTheResolutionAsked) {
  const std::vector<std::uint8_t> bytes = photo("three-pages.pdf");
  PdfDocument pdf(bytes);
  ASSERT_EQ(pdf.pages(), 3);
  struct Case {
    int page;
    double dpi;
    int w, h;
  };
  const Case cases[] = {
      {0, 0, 833, 1175},    // the default export resolution
      {1, 72, 298, 420},    // one pixel per point
      {2, 0, 1175, 833},    // turned: landscape
      {0, 2000, 2554, 3600},  // held to the longest side
  };
  for (const Case& c : cases) {
    Surface s = pdf.page(c.page, c.dpi);
    EXPECT_EQ(cairo_image_surface_get_width(s.get()), c.w) << c.page << " at " << c.dpi;
    EXPECT_EQ(cairo_image_surface_get_height(s.get()), c.h) << c.page << " at " << c.dpi;
    // Outside the picture the page is opaque white, not transparent.
    EXPECT_EQ(pixelAt(s.get(), 0, 0), 0xFFFFFFFFu) << c.page;
  }
  // The first page shows the picture as stored, the third one turned upright
  // with its red half below.
  Surface first = pdf.page(0, 72), third = pdf.page(2, 72);
  EXPECT_EQ(hue(pixelAt(first.get(), 60, 210)), 'r');
  EXPECT_EQ(hue(pixelAt(first.get(), 240, 210)), 'b');
  EXPECT_EQ(hue(pixelAt(third.get(), 210, 60)), 'b');
  EXPECT_EQ(hue(pixelAt(third.get(), 210, 240)), 'r');
}

TEST(PdfPages, RefusesWhatItCannotRead) {
  std::vector<std::uint8_t> cut = photo("three-pages.pdf");
  cut.resize(2000);
  struct Case {
    std::vector<std::uint8_t> bytes;
    const char* reason;
  };
  const Case cases[] = {{cut, "no page found in file"}, {photo("notes.jpg"), nullptr}, {{}, nullptr}};
  for (const Case& c : cases) {
    try {
      PdfDocument pdf(c.bytes);
      ADD_FAILURE() << "opened " << c.bytes.size() << " bytes";
    } catch (const Error& e) {
      if (c.reason) {
        EXPECT_STREQ(e.what(), c.reason);
      }
      EXPECT_STRNE(e.what(), "");
    }
  }
}

}  // namespace
}  // namespace qf::native
