// The print dialog's operation run for real on a virtual display, exporting
// to a PDF file instead of a printer: what it writes is opened with poppler's
// tools, and the presets are read back from the print settings.
#include "host/commands/print_dialog.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cairo.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/output/pdf_writer.h"
#include "native/jpeg_encode.h"
#include "native/png.h"
#include "native/print_pages.h"

namespace qf::host {
namespace {

namespace fs = std::filesystem;

constexpr double kA4W = 595.2755905511812, kA4H = 841.8897637795276;

// A page of one solid colour, so that its place in the output shows.
output::PageImage solidPage(double w, double h, double r, double g, double b) {
  native::Surface s = native::makeSurface(40, static_cast<int>(40 * h / w));
  cairo_t* cr = cairo_create(s.get());
  cairo_set_source_rgb(cr, r, g, b);
  cairo_paint(cr);
  cairo_destroy(cr);
  output::PageImage page;
  page.jpeg = native::encodeJpeg(s.get(), 92);
  page.w = cairo_image_surface_get_width(s.get());
  page.h = cairo_image_surface_get_height(s.get());
  page.pageW = w;
  page.pageH = h;
  return page;
}

std::string run(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
    pclose(p);
  }
  return out;
}

// The middle pixel of a binary PPM (P6, 8 bits), as pdftoppm writes it.
std::array<int, 3> middlePixel(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int w = 0, h = 0, max = 0;
  in >> magic >> w >> h >> max;
  in.get();
  if (magic != "P6" || w < 1 || h < 1) return {-1, -1, -1};
  in.seekg(static_cast<std::streamoff>((static_cast<long>(h / 2) * w + w / 2) * 3), std::ios::cur);
  std::array<int, 3> rgb{};
  for (int& c : rgb) c = in.get();
  return rgb;
}

class PrintDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(gtk_init_check(nullptr, nullptr)) << "no display";
    dir_ = fs::temp_directory_path() / ("quirefold-print-" + std::to_string(getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(PrintDialog, PrintsToAFileThePagesInOrderAtTheirSizes) {
  // Red A4 portrait, green A4 portrait, blue A4 landscape.
  const output::PageImage pages[] = {solidPage(kA4W, kA4H, 1, 0, 0), solidPage(kA4W, kA4H, 0, 1, 0),
                                     solidPage(kA4H, kA4W, 0, 0, 1)};
  const auto bytes = output::pdfBytes(std::span<const output::PageImage>(pages));
  auto printed = std::make_shared<const native::PrintPages>(std::span<const std::uint8_t>(bytes));
  const fs::path out = dir_ / "printed.pdf";
  const PrintJob job{"Trip", kA4W, kA4H, true};
  ASSERT_EQ(startPrint(nullptr, printed, job, GTK_PRINT_OPERATION_ACTION_EXPORT, out.string()), "");

  const std::string info = run("pdfinfo -f 1 -l 3 '" + out.string() + "'");
  EXPECT_NE(info.find("Pages:           3"), std::string::npos) << info;
  EXPECT_NE(info.find("Page    1 size:  595.276 x 841.89 pts (A4)"), std::string::npos) << info;
  EXPECT_NE(info.find("Page    2 size:  595.276 x 841.89 pts (A4)"), std::string::npos) << info;
  EXPECT_NE(info.find("Page    3 size:  841.89 x 595.276 pts (A4)"), std::string::npos) << info;

  // Each page's middle pixel, in order: the pictures fill their pages.
  for (int i = 0; i < 3; ++i) {
    const std::string page = (dir_ / ("p" + std::to_string(i))).string();
    run("pdftoppm -r 5 -f " + std::to_string(i + 1) + " -l " + std::to_string(i + 1) + " -singlefile '" +
        out.string() + "' '" + page + "'");
    const auto rgb = middlePixel(page + ".ppm");
    for (int c = 0; c < 3; ++c) {
      if (c == i)
        EXPECT_GT(rgb[c], 200) << "page " << i + 1 << " channel " << c;
      else
        EXPECT_LT(rgb[c], 60) << "page " << i + 1 << " channel " << c;
    }
  }
}

TEST_F(PrintDialog, PresetsPaperScaleAndTheBindingEdge) {
  struct Case {
    double w, h;
    bool duplex;
    GtkPrintDuplex want;
    GtkPageOrientation orientation;
  };
  const Case cases[] = {
      {kA4W, kA4H, true, GTK_PRINT_DUPLEX_HORIZONTAL, GTK_PAGE_ORIENTATION_PORTRAIT},  // long edge
      {kA4H, kA4W, true, GTK_PRINT_DUPLEX_VERTICAL, GTK_PAGE_ORIENTATION_LANDSCAPE},   // short edge
      {kA4H, kA4W, false, GTK_PRINT_DUPLEX_SIMPLEX, GTK_PAGE_ORIENTATION_LANDSCAPE},
  };
  for (const Case& c : cases) {
    GtkPrintSettings* s = printSettingsFor({"x", c.w, c.h, c.duplex});
    EXPECT_EQ(gtk_print_settings_get_duplex(s), c.want);
    EXPECT_EQ(gtk_print_settings_get_orientation(s), c.orientation);
    EXPECT_DOUBLE_EQ(gtk_print_settings_get_scale(s), 100);
    GtkPaperSize* paper = gtk_print_settings_get_paper_size(s);
    ASSERT_NE(paper, nullptr);
    EXPECT_STREQ(gtk_paper_size_get_name(paper), GTK_PAPER_NAME_A4);
    gtk_paper_size_free(paper);
    g_object_unref(s);
  }
  // A size no standard paper has stays exactly as asked, with no margins.
  GtkPageSetup* setup = pageSetupFor(300, 500);
  EXPECT_NEAR(gtk_page_setup_get_paper_width(setup, GTK_UNIT_POINTS), 300, 0.01);
  EXPECT_NEAR(gtk_page_setup_get_paper_height(setup, GTK_UNIT_POINTS), 500, 0.01);
  EXPECT_EQ(gtk_page_setup_get_top_margin(setup, GTK_UNIT_POINTS), 0);
  EXPECT_EQ(gtk_page_setup_get_left_margin(setup, GTK_UNIT_POINTS), 0);
  g_object_unref(setup);
}

TEST_F(PrintDialog, BytesThatAreNoPdfAreRefused) {
  const std::string junk = "not a pdf at all";
  try {
    native::PrintPages pages(std::span(reinterpret_cast<const std::uint8_t*>(junk.data()), junk.size()));
    FAIL() << "read junk as a PDF";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "could not read the PDF");
  }
}

}  // namespace
}  // namespace qf::host
