#include "cli/export.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "cli/command_outcome.h"
#include "cli/render.h"
#include "native/png.h"

namespace qf::cli {
namespace {

namespace fs = std::filesystem;

Outcome run(std::vector<std::string> args) {
  args.insert(args.begin(), "export");
  return outcomeOf(runExport, args);
}

const std::string kDrawn = std::string(QF_FIXTURE_DIR) + "/zines/drawn";

bool havePoppler() { return !shell("command -v pdfinfo pdftoppm").empty(); }

fs::path scratch(const std::string& name) {
  // One folder per process: several test runs may share the machine's /tmp.
  fs::path dir = fs::path(::testing::TempDir()) / ("qf-export-" + std::to_string(getpid()) + "-" + name);
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

TEST(Export, UsageMistakes) {
  const std::string pdf = (scratch("usage") / "x.pdf").string();
  const std::vector<std::vector<std::string>> cases = {
      {},
      {kDrawn},
      {"-o", pdf},
      {kDrawn, "-o", pdf, "--dpi", "5"},
      {kDrawn, "-o", pdf, "--dpi", "1,5"},
      {kDrawn, "-o", pdf, "--sheet", "0"},
      {kDrawn, "-o", pdf, "--sheet", "1.5"},
      {kDrawn, "-o", pdf, "--bleed", "-1"},
      {kDrawn, "-o", pdf, "--shiny"},
      {kDrawn, kDrawn, "-o", pdf},
  };
  for (const auto& args : cases) {
    const Outcome r = run(args);
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find("usage: quirefold export"), std::string::npos) << r.err;
  }
  EXPECT_FALSE(fs::exists(pdf));
}

TEST(Export, FailuresLeaveNoFile) {
  const fs::path dir = scratch("fail");
  const Outcome missing = run({(dir / "nothing").string(), "-o", (dir / "a.pdf").string()});
  EXPECT_EQ(missing.status, 1);
  const Outcome sheet = run({kDrawn, "--sheet", "2", "-o", (dir / "b.pdf").string()});
  EXPECT_EQ(sheet.status, 1);
  EXPECT_NE(sheet.err.find("1 sheet"), std::string::npos) << sheet.err;
  const Outcome unwritable = run({kDrawn, "-o", (dir / "no" / "such" / "c.pdf").string()});
  EXPECT_EQ(unwritable.status, 1);
  EXPECT_TRUE(fs::is_empty(dir));
}

// Pages of mixed orientation and sides: a one-sided landscape sheet, then a
// two-sided portrait one.
TEST(Export, EverySideOfTheListedSheetsAtItsOwnSize) {
  if (!havePoppler()) GTEST_SKIP() << "pdfinfo is not installed";
  const fs::path dir = scratch("sheets");
  std::ofstream(dir / "zine.json") << R"({"app":"Quirefold","qz":3,"name":"Two","sa":0,"bank":[],
 "docs":[{"f":"mini8","vi":0,"name":"One","o":"l","p":"A4","pw":297,"ph":210,"sides":[{"frames":[]}]},
         {"f":"gatefold","vi":0,"name":"Two","o":"p","p":"A5","pw":148,"ph":210,"sides":[{"frames":[]},{"frames":[]}]}]})";
  struct Case {
    std::vector<std::string> extra;
    std::string pages;
    std::vector<std::string> sizes;  // as pdfinfo prints them, in points
  };
  const Case cases[] = {
      {{}, "3", {"841.89 x 595.276", "419.528 x 595.276", "419.528 x 595.276"}},
      {{"--sheet", "2"}, "2", {"419.528 x 595.276", "419.528 x 595.276"}},
      {{"--sheet", "2", "--sheet", "1", "--dpi", "30", "--fit", "--bleed", "3"}, "3",
       {"841.89 x 595.276", "419.528 x 595.276", "419.528 x 595.276"}},
  };
  for (const Case& c : cases) {
    const fs::path pdf = dir / "out.pdf";
    std::vector<std::string> args = {dir.string(), "-o", pdf.string()};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    const Outcome r = run(args);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string info = shell("pdfinfo -f 1 -l 9 '" + pdf.string() + "' 2>&1");
    EXPECT_NE(info.find("Pages:           " + c.pages + "\n"), std::string::npos) << info;
    for (size_t i = 0; i < c.sizes.size(); ++i) {
      const std::string line = "Page    " + std::to_string(i + 1) + " size:  " + c.sizes[i] + " pts";
      EXPECT_NE(info.find(line), std::string::npos) << line << "\n" << info;
    }
    EXPECT_FALSE(fs::exists(dir / "out.pdf.part"));
  }
}

// The PDF's page is the side `render` draws, through JPEG at quality 92.
TEST(Export, PageMatchesTheRenderedSide) {
  if (!havePoppler()) GTEST_SKIP() << "pdftoppm is not installed";
  const fs::path dir = scratch("match");
  const fs::path pdf = dir / "drawn.pdf", png = dir / "side.png", page = dir / "page";
  ASSERT_EQ(run({kDrawn, "-o", pdf.string(), "--dpi", "72"}).status, 0);
  const Outcome side = outcomeOf(runRender, {"render", kDrawn, "--dpi", "72", "-o", png.string()});
  ASSERT_EQ(side.status, 0) << side.err;
  native::Surface rendered = native::readPng(png.string());
  // pdftoppm rounds page sizes up; ask for the rendered size exactly.
  const std::string w = std::to_string(cairo_image_surface_get_width(rendered.get()));
  const std::string h = std::to_string(cairo_image_surface_get_height(rendered.get()));
  shell("pdftoppm -scale-to-x " + w + " -scale-to-y " + h + " -singlefile -png '" + pdf.string() + "' '" +
        page.string() + "' 2>&1");
  native::Surface fromPdf = native::readPng(page.string() + ".png");
  const native::ImageDiff d = native::compareImages(fromPdf.get(), rendered.get(), 40);
  ASSERT_TRUE(d.sameSize);
  // JPEG's halved colour resolution smears the sharp coloured edges (cut
  // lines, letters) by a pixel; anything wrong with the pictures themselves
  // (channels, orientation, a photo left out) changes far more than this.
  EXPECT_LT(d.share, 0.04) << d.differing << " of " << d.total << ", largest " << d.maxDelta;
}

// Sides are drawn several at once: the PDF is the same to the byte with one
// thread and with many, for a zine of several sheets whose photos are drawn
// smaller than they are (decoded reduced) and at full size.
TEST(Export, TheSameBytesWhateverTheNumberOfThreads) {
  const fs::path dir = scratch("threads");
  fs::create_directories(dir / "zine");
  fs::copy(fs::path(kDrawn) / "p", dir / "zine" / "p");
  std::ifstream in(fs::path(kDrawn) / "zine.json");
  nlohmann::json manifest = nlohmann::json::parse(in);
  for (int copy = 0; copy < 5; ++copy) manifest["docs"].push_back(manifest["docs"][0]);
  std::ofstream(dir / "zine" / "zine.json") << manifest.dump();
  const char* was = std::getenv("QUIREFOLD_THREADS");
  const std::string kept = was ? was : "";
  for (const char* dpi : {"40", "300"}) {
    std::string bytes[2];
    for (int k = 0; k < 2; ++k) {
      ::setenv("QUIREFOLD_THREADS", k == 0 ? "1" : "7", 1);
      const fs::path pdf = dir / ("out" + std::to_string(k) + ".pdf");
      const Outcome r = run({(dir / "zine").string(), "-o", pdf.string(), "--dpi", dpi});
      ASSERT_EQ(r.status, 0) << r.err;
      std::ifstream file(pdf, std::ios::binary);
      bytes[k].assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    EXPECT_GT(bytes[0].size(), 1000u) << dpi;
    EXPECT_TRUE(bytes[0] == bytes[1]) << "at " << dpi << " dpi";
  }
  if (was) ::setenv("QUIREFOLD_THREADS", kept.c_str(), 1);
  else ::unsetenv("QUIREFOLD_THREADS");
}

// A photo whose header reads but whose pixels do not is found while drawing:
// said in a line, drawn as a missing photo, and the PDF still made.
TEST(Export, APhotoThatDoesNotDecodeIsSaidAndLeftOut) {
  const fs::path dir = scratch("undecodable");
  fs::create_directories(dir / "zine");
  fs::copy(fs::path(kDrawn) / "p", dir / "zine" / "p");
  fs::copy_file(fs::path(kDrawn) / "zine.json", dir / "zine" / "zine.json");
  fs::copy_file(fs::path(QF_FIXTURE_DIR) / "photos" / "truncated.jpg", dir / "zine" / "p" / "sunset.jpg",
                fs::copy_options::overwrite_existing);
  const Outcome r = run({(dir / "zine").string(), "-o", (dir / "out.pdf").string()});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("quirefold export: sunset.jpg: cannot decode the JPEG picture"), std::string::npos) << r.out;
  EXPECT_TRUE(fs::exists(dir / "out.pdf"));
}

}  // namespace
}  // namespace qf::cli
