/*
 * Checks the naming, page limit, wording and raster rules for files that become several photos.
 * Expected texts are spelled out in English, so these cases also rely on tx filling in and
 * returning its source text.
 */
#include "engine/pictures/conversions.h"

#include <gtest/gtest.h>

namespace qf::pictures {
namespace {

TEST(Conversions, Names) {
  EXPECT_EQ(heifPhotoName("Beach.heic", 1, 1), "Beach.jpg");
  EXPECT_EQ(heifPhotoName("Beach.HEIF", 1, 3), "Beach 1.jpg");
  EXPECT_EQ(heifPhotoName("Beach.HEIF", 3, 3), "Beach 3.jpg");
  EXPECT_EQ(tiffPhotoName("Scan.tif", 1, 1), "Scan.png");
  EXPECT_EQ(tiffPhotoName("Scan.TIFF", 2, 3), "Scan p2.png");
  EXPECT_EQ(pdfPhotoName("Trip.pdf", 1, 1), "Trip.jpg");
  EXPECT_EQ(pdfPhotoName("Trip.pdf", 60, 60), "Trip p60.jpg");
  // No ending matches, so nothing is cut before .jpg is added.
  EXPECT_EQ(pdfPhotoName("notes", 1, 1), "notes.jpg");
}

TEST(Conversions, LongPdfAsksFirst) {
  // 60 pages is the last count that raises no question, and 61 the first that does.
  EXPECT_FALSE(pdfQuestion("Trip.pdf", 60));
  EXPECT_EQ(pdfQuestion("Trip.pdf", 61), "Trip.pdf has 61 pages. Use all of them?\n\nNo uses the first 60.");
  EXPECT_EQ(pdfUseAllButton(), "Use all");
  EXPECT_EQ(pdfPagesTaken(61, false), 60);
  EXPECT_EQ(pdfPagesTaken(61, true), 61);
  EXPECT_EQ(pdfPagesTaken(12, false), 12);
  EXPECT_EQ(readingText("Trip.pdf"), "Reading Trip.pdf…");
  EXPECT_FALSE(readingPageText("Trip.pdf", 1, 2));
  EXPECT_EQ(readingPageText("Trip.pdf", 2, 3), "Reading Trip.pdf · page 2 of 3");
}

TEST(Conversions, PdfRaster) {
  // A4 (595.276 × 841.89 pt) at the default 201.6 dpi: 2.8 px per point.
  EXPECT_EQ(pdfRaster(595.276, 841.89, 0), (PdfRaster{2.8, 1667, 2357}));
  // At 600 dpi the longer side is held to 3600 pixels.
  auto big = pdfRaster(595.276, 841.89, 600);
  EXPECT_EQ(big.h, 3600);
  // 595.276 × 3600 / 841.89 is about 2545.46, which rounds down.
  EXPECT_EQ(big.w, 2545);
}

}  // namespace
}  // namespace qf::pictures
