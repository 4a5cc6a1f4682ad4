/*
 * Checks the render command by calling runRender and looking at what it leaves: the exit status,
 * the size and colours of the PNG, or the drawing operations in the JSON list. The zines come from
 * the fixture folder, from a changed copy of a fixture manifest, or from a model built in the test
 * and saved as zine.json.
 */
#include "cli/render.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "cli/command_outcome.h"
#include "engine/model/data_url.h"
#include "engine/model/geometry.h"
#include "engine/model/manifest.h"
#include "engine/model/reading_order.h"
#include "native/png.h"

namespace qf::cli {
namespace {

namespace fs = std::filesystem;

Outcome run(std::vector<std::string> args) {
  // runRender takes args[0] as the command's name and reads options from the second word on;
  // without this the zine would be passed over.
  args.insert(args.begin(), "render");
  return outcomeOf(runRender, args);
}

const std::string kDrawn = std::string(QF_FIXTURE_DIR) + "/zines/drawn";

TEST(Render, UsageMistakes) {
  const std::string png = ::testing::TempDir() + "x.png";
  // In order: no zine, no output, a side below 1, a sheet that is not a number, a dpi under 10, a
  // dpi with a comma, side and page together, two outputs, and an unknown option.
  const std::vector<std::vector<std::string>> cases = {
      {},
      {kDrawn},
      {kDrawn, "--side", "0", "-o", png},
      {kDrawn, "--sheet", "x", "-o", png},
      {kDrawn, "--dpi", "5", "-o", png},
      {kDrawn, "--dpi", "1,5", "-o", png},
      {kDrawn, "--side", "1", "--page", "5", "-o", png},
      {kDrawn, "-o", png, "--list", png},
      {kDrawn, "--shiny", "-o", png},
  };
  for (const auto& args : cases) {
    const Outcome r = run(args);
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find("usage: quirefold render"), std::string::npos);
  }
}

TEST(Render, WritesASideOrAPageAtTheAskedResolution) {
  struct Case {
    std::vector<std::string> args;
    int w, h;
  };
  // The sizes follow from millimetres / 25.4 * dpi, rounded: 297 mm at 50 dpi is 584.6, so 585,
  // and 210 mm is 413. The last case is upright A4 at 40 dpi, 330.7 by 467.7.
  const Case cases[] = {
      {{kDrawn, "--dpi", "50"}, 585, 413},                                     // A4 landscape
      {{kDrawn + "/zine.json", "--page", "5", "--dpi", "50"}, 146, 207},      // one upright page
      {{std::string(QF_FIXTURE_DIR) + "/zines/spine", "--sheet", "1", "--side", "1", "--dpi", "40"}, 331, 468},
  };
  for (const Case& c : cases) {
    const std::string png = ::testing::TempDir() + "render.png";
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"-o", png});
    const Outcome r = run(args);
    ASSERT_EQ(r.status, 0) << r.err;
    native::Surface s = native::readPng(png);
    EXPECT_EQ(cairo_image_surface_get_width(s.get()), c.w);
    EXPECT_EQ(cairo_image_surface_get_height(s.get()), c.h);
  }
}

TEST(Render, RefusesWhatIsNotThereAndNeverLeavesTheZinesFolder) {
  // These arguments are well formed, so the status is 1, not 2: it is the zine that has no such
  // sheet, side or page.
  EXPECT_EQ(run({kDrawn, "--sheet", "2", "-o", ::testing::TempDir() + "x.png"}).status, 1);
  EXPECT_EQ(run({kDrawn, "--side", "2", "-o", ::testing::TempDir() + "x.png"}).status, 1);
  EXPECT_EQ(run({kDrawn, "--page", "Back", "-o", ::testing::TempDir() + "x.png"}).status, 1);
  EXPECT_EQ(run({::testing::TempDir() + "no-such-zine", "-o", ::testing::TempDir() + "x.png"}).status, 1);

  // A photo file name that climbs out of p/ is not followed: the photo is missing.
  const fs::path dir = fs::path(::testing::TempDir()) / "climbing-zine";
  fs::create_directories(dir / "p");
  nlohmann::json z = nlohmann::json::parse(std::ifstream(kDrawn + "/zine.json"));
  z["bank"][0]["f"] = "../../secret.jpg";
  std::ofstream(dir / "zine.json") << z.dump();
  // The list is asked for instead of pixels, so the test can look for the photo among the
  // operations. The status stays 0, as a photo that cannot be read is reported and the rest is
  // still drawn.
  const Outcome r = run({dir.string(), "--dpi", "20", "--list", (dir / "list.json").string()});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("../../secret.jpg: not a file name inside p/"), std::string::npos) << r.out;
  const auto list = nlohmann::json::parse(std::ifstream(dir / "list.json"));
  EXPECT_EQ(list["boxes"].size(), 3u);
  // Operations other than "image" are compared as an empty text and so pass.
  for (const auto& op : list["ops"]) EXPECT_NE(op[0] == "image" ? op[1].get<std::string>() : "", "isunset");
}

// The pixel at fractions (fx, fy) of a picture, as 0xRRGGBB.
uint32_t rgbAt(cairo_surface_t* s, double fx, double fy) {
  // Cairo may hold back drawing, so it must be flushed before the pixels are read directly. Both
  // fractions must stay below 1: at 1 the position would lie just past the last column or row.
  cairo_surface_flush(s);
  const int x = static_cast<int>(fx * cairo_image_surface_get_width(s));
  const int y = static_cast<int>(fy * cairo_image_surface_get_height(s));
  // Rows are a stride apart, in bytes, which may be more than the width times four.
  const unsigned char* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
  return reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFF;
}

bool near(uint32_t a, uint32_t b) {
  // Compares the three colour channels one by one and lets each differ by up to 24, which leaves
  // room for smoothing: 0x32 and 0x4A still match, 0x32 and 0x4B do not.
  for (int shift : {0, 8, 16})
    if (std::abs(static_cast<int>((a >> shift) & 255) - static_cast<int>((b >> shift) & 255)) > 24) return false;
  return true;
}

// Markup on an upside-down page: its picture, a pen line over it and an eraser
// that rubs out the picture but never the paper under it.
TEST(Render, DrawsAPagesMarkupUprightWithItsPictureAndEraser) {
  const fs::path dir = fs::path(::testing::TempDir()) / ("markup-zine-" + std::to_string(getpid()));
  fs::create_directories(dir / "p");
  model::Zine z;
  z.name = "Marked";
  z.sheets.push_back(model::blankSheet("S", "mini8", 0, "A4", 'l', 0, 0));
  model::Page page;
  for (const model::Page& p : model::sheetPages(z.sheets[0]))
    if (model::panelTurn(z.sheets[0], p.si, p.i) == 180) {
      page = p;
      break;
    }
  // An empty label means the loop found no such page.
  ASSERT_FALSE(page.l.empty());

  native::Surface blue = native::makeSurface(4, 4);
  cairo_t* cr = cairo_create(blue.get());
  cairo_set_source_rgb(cr, 0x32 / 255.0, 0x55 / 255.0, 0xA4 / 255.0);
  cairo_paint(cr);
  cairo_destroy(cr);
  // The picture is kept in the zine under "im1", and the page's ink points to it by that name.
  z.mk["im1"] = {{"png", model::dataUrl("image/png", native::encodePng(blue.get()))}, {"d", ""}, {"k", "paper"}, {"w", 4}};
  model::Ink& ink = z.sheets[0].sides[0].ink[page.i];
  ink.m = "im1";
  model::Stroke pen;
  pen.c = "#E5472F";
  pen.w = 0.04;
  // Points are given as fractions of the page, measured from its upright top left corner.
  pen.p = {{0.1, 0.3, 1}, {0.9, 0.3, 1}};
  model::Stroke eraser;
  eraser.k = "erase";
  eraser.w = 0.2;
  // A single point makes a round dab: with a width of 0.2 it reaches about 0.1 to each side of
  // (0.5, 0.7).
  eraser.p = {{0.5, 0.7, 1}};
  // A marker line that crosses itself, with one even tone where it does.
  model::Stroke marker;
  marker.k = "marker";
  marker.c = "#E5472F";
  marker.w = 0.06;
  // The first and last stretches cross at (0.25, 0.9); the upright one between them passes (0.4,
  // 0.9) alone.
  marker.p = {{0.1, 0.85, 1}, {0.4, 0.95, 1}, {0.4, 0.85, 1}, {0.1, 0.95, 1}};
  ink.l = {pen, eraser, marker};
  std::ofstream(dir / "zine.json") << model::manifestJson(z, 1).dump();

  const std::string png = (dir / "page.png").string();
  const Outcome r = run({dir.string(), "--page", page.l, "--dpi", "100", "-o", png});
  ASSERT_EQ(r.status, 0) << r.err;
  native::Surface drawn = native::readPng(png);
  // The pen line lies over the blue picture here. Drawn upside down, the page would show the
  // rubbed-out spot at this point instead.
  EXPECT_TRUE(near(rgbAt(drawn.get(), 0.5, 0.3), 0xE5472F)) << std::hex << rgbAt(drawn.get(), 0.5, 0.3);
  // Level with the eraser but outside its reach, so the picture is still there.
  EXPECT_TRUE(near(rgbAt(drawn.get(), 0.2, 0.7), 0x3255A4)) << std::hex << rgbAt(drawn.get(), 0.2, 0.7);
  EXPECT_TRUE(near(rgbAt(drawn.get(), 0.5, 0.7), 0xFFFFFF)) << std::hex << rgbAt(drawn.get(), 0.5, 0.7);
  const uint32_t crossing = rgbAt(drawn.get(), 0.25, 0.9), once = rgbAt(drawn.get(), 0.4, 0.9);
  // Laid down twice, a see-through marker would be darker at the crossing; the same colour at both
  // points shows one even tone. The check after it makes sure the marker was drawn at all, as two
  // bare blue points would be equal too.
  EXPECT_EQ(crossing, once) << std::hex << crossing << " " << once;
  EXPECT_FALSE(near(once, 0x3255A4));
  fs::remove_all(dir);
}

}  // namespace
}  // namespace qf::cli
