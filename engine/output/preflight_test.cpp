/*
 * Runs preflight() on a zine of one blank sheet and counts the findings. The photo and text sizes
 * come from small functions in each test, so neither real pictures nor a screen are needed. The
 * tables place their cases just either side of the 150 dpi and 3 mm limits, and the last test
 * checks the estimated text size and the combined summary line.
 */
#include "engine/output/preflight.h"

#include <gtest/gtest.h>

#include <map>

namespace qf::output {
namespace {

// A mini zine on A4 landscape: 4 × 2 panels of 74.25 × 105 mm, no spacing,
// cut along the middle from x = 74.25 to 222.75 mm at y = 105 mm.
model::Zine mini() {
  model::Zine z;
  z.sheets.push_back(model::blankSheet("Sheet 1", "mini8", 0, "A4", 'l', 0, 0));
  return z;
}

TEST(Preflight, PhotosUnder150DpiAtPrintSize) {
  struct Case {
    const char* what;
    double w, h, zoom;
    bool low;
  };
  // Panel 0 is 74.25 mm wide, and the width decides in these cases. 1000 pixels give 342 dpi, but
  // zoomed three times only 114.
  const Case cases[] = {
      {"plenty of pixels", 4000, 6000, 1, false},
      {"too few pixels for a whole panel", 400, 600, 1, true},
      {"enough until zoomed in", 1000, 1500, 3, true},
      {"just above the limit", 450, 675, 1, false},  // 74.25 mm over 450 px: 154 dpi
      {"just below the limit", 430, 645, 1, true},   // 74.25 mm over 430 px: 147 dpi
  };
  for (const Case& c : cases) {
    model::Zine z = mini();
    // Any id that is not empty will do, since the size function ignores it; an empty one would
    // make preflight() skip the frame.
    z.sheets[0].sides[0].frames[0].id = "p";
    z.sheets[0].sides[0].frames[0].z = c.zoom;
    const Preflight p = preflight(
        z, {0}, [&](const std::string&) { return std::optional<draw::BoxSize>(draw::BoxSize{c.w, c.h}); },
        [](int, int, int) { return std::optional<draw::BoxSize>(); });
    EXPECT_EQ(p.photos.size(), c.low ? 1u : 0u) << c.what;
    // The count above is not fatal, so the list may still be empty here.
    if (c.low && !p.photos.empty()) {
      EXPECT_LT(p.photos[0].dpi, 150) << c.what;
    }
  }
}

TEST(Preflight, AnUnknownPhotoSizeIsNoFinding) {
  model::Zine z = mini();
  z.sheets[0].sides[0].frames[0].id = "p";
  const Preflight p = preflight(z, {0}, [](const std::string&) { return std::optional<draw::BoxSize>(); },
                                [](int, int, int) { return std::optional<draw::BoxSize>(); });
  EXPECT_TRUE(p.photos.empty());
  EXPECT_EQ(p.line, "Preflight: no problems found.");
}

TEST(Preflight, TextsWithin3mmOfACutOrTheTrim) {
  struct Case {
    const char* what;
    double xMm, yMm, rot, w, h;
    bool near;
  };
  // Positions are text centres, so half the box is added or taken off: 12 mm with a 20 mm width
  // starts 2 mm from the left edge, and y = 98 with a height of 10 ends at 103, 2 mm above the
  // cut. On the fold, the box ends at x = 40, more than 34 mm short of where the cut begins.
  const Case cases[] = {
      {"in the middle of a panel", 37, 50, 0, 20, 8, false},
      {"2 mm from the left edge", 12, 50, 0, 20, 8, true},
      {"4 mm from the left edge", 14, 50, 0, 20, 8, false},
      {"2 mm above the cut", 148.5, 98, 0, 30, 10, true},
      {"4 mm above the cut", 148.5, 96, 0, 30, 10, false},
      // The crease at y = 105 left of x = 74.25 is folded, not cut.
      {"on the fold beside the cut", 30, 105, 0, 20, 4, false},
      {"turned a quarter, its length reaches the top", 37, 21, 90, 40, 5, true},
      {"not turned, the same text keeps clear", 37, 21, 0, 40, 5, false},
  };
  for (const Case& c : cases) {
    model::Zine z = mini();
    model::Text t;
    t.t = "Hello";
    // Text positions are stored as fractions of the sheet, here 297 × 210 mm.
    t.x = c.xMm / 297;
    t.y = c.yMm / 210;
    t.rot = c.rot;
    z.sheets[0].sides[0].texts.push_back(t);
    const Preflight p = preflight(
        z, {0}, [](const std::string&) { return std::optional<draw::BoxSize>(); },
        [&](int, int, int) { return std::optional<draw::BoxSize>(draw::BoxSize{c.w, c.h}); });
    EXPECT_EQ(p.texts.size(), c.near ? 1u : 0u) << c.what;
  }
}

TEST(Preflight, AnUnmeasuredTextIsEstimatedAndTheLineCountsBoth) {
  model::Zine z = mini();
  model::Text t;
  t.t = "A long caption";
  t.fs = 6;
  // The centre lies 2.97 mm from the left edge, already under the limit, so the finding does not
  // depend on how wide the estimate turns out.
  t.x = 0.01;
  t.y = 0.5;
  z.sheets[0].sides[0].texts.push_back(t);
  // With 100 × 150 pixels the panel prints at about 34 dpi, which gives the one photo in the line.
  z.sheets[0].sides[0].frames[2].id = "p";
  const Preflight p = preflight(
      z, {0}, [](const std::string&) { return std::optional<draw::BoxSize>(draw::BoxSize{100, 150}); },
      [](int, int, int) { return std::optional<draw::BoxSize>(); });
  // Both counts are fixed first because they select the singular wording of the line.
  ASSERT_EQ(p.texts.size(), 1u);
  ASSERT_EQ(p.photos.size(), 1u);
  EXPECT_EQ(p.line, "Preflight: 1 photo prints below 150 dpi. 1 text is within 3 mm of a cut or the trim.");
}

}  // namespace
}  // namespace qf::output
