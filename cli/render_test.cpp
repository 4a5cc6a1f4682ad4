#include "cli/render.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "cli/command_outcome.h"
#include "native/png.h"

namespace qf::cli {
namespace {

namespace fs = std::filesystem;

Outcome run(std::vector<std::string> args) {
  args.insert(args.begin(), "render");
  return outcomeOf(runRender, args);
}

const std::string kDrawn = std::string(QF_FIXTURE_DIR) + "/zines/drawn";

TEST(Render, UsageMistakes) {
  const std::string png = ::testing::TempDir() + "x.png";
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
  const Outcome r = run({dir.string(), "--dpi", "20", "--list", (dir / "list.json").string()});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("../../secret.jpg: not a file name inside p/"), std::string::npos) << r.out;
  const auto list = nlohmann::json::parse(std::ifstream(dir / "list.json"));
  EXPECT_EQ(list["boxes"].size(), 3u);
  for (const auto& op : list["ops"]) EXPECT_NE(op[0] == "image" ? op[1].get<std::string>() : "", "isunset");
}

}  // namespace
}  // namespace qf::cli
