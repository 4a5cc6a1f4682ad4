/*
 * Checks printing without a printer: the paper and two-sided values are asked for directly, and
 * whole jobs run through runCli with --to-file. The written PDF is then examined with the Poppler
 * tools pdfinfo and pdftoppm, which must be installed. Each fixture test works in its own emptied
 * temporary folder.
 */
#include "cli/print.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "cli/cli.h"
#include "cli/command_outcome.h"

namespace qf::cli {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

Outcome run(const std::vector<std::string>& args) { return outcomeOf(runCli, args); }

// A4 in points: 210 / 25.4 * 72 and 297 / 25.4 * 72.
constexpr double kA4Short = 595.2755905511812, kA4Long = 841.8897637795276;

TEST(Print, SidesAndMediaAsTheDialogWouldPresetThem) {
  struct Case {
    const char* duplex;
    bool twoSided;
    double w, h;
    const char* sides;
  };
  // An explicit --duplex wins over both the sheets and the page's shape: "long" on a one-sided
  // landscape job still gives the long edge.
  const Case cases[] = {
      {"", false, kA4Short, kA4Long, "one-sided"},
      {"", true, kA4Short, kA4Long, "two-sided-long-edge"},
      {"", true, kA4Long, kA4Short, "two-sided-short-edge"},
      {"none", true, kA4Long, kA4Short, "one-sided"},
      {"long", false, kA4Long, kA4Short, "two-sided-long-edge"},
      {"short", false, kA4Short, kA4Long, "two-sided-short-edge"},
  };
  for (const Case& c : cases) EXPECT_EQ(sidesFor(c.duplex, c.twoSided, c.w, c.h), c.sides) << c.duplex << c.w;
  EXPECT_EQ(mediaFor(kA4Long, kA4Short), "iso_a4_210x297mm");
  EXPECT_EQ(mediaFor(612, 792), "na_letter_8.5x11in");
}

class PrintCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("qf-print-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(PrintCommand, ToFileWritesWhatThePrinterGetsWithBlankBacksForATwoSidedJob) {
  // A two-sided gatefold, then a one-sided mini zine, both A4 landscape.
  const fs::path zine = dir_ / "zine", mini = dir_ / "mini";
  ASSERT_EQ(run({"new", "--fold", "gatefold", "--paper", "A4", "--orientation", "l", "-o", zine.string()}).status, 0);
  ASSERT_EQ(run({"new", "--fold", "mini8", "--paper", "A4", "--orientation", "l", "-o", mini.string()}).status, 0);
  const auto read = [](const fs::path& p) {
    std::ifstream f(p / "zine.json");
    std::stringstream s;
    s << f.rdbuf();
    return json::parse(s.str());
  };
  json both = read(zine);
  // Puts the mini's sheet behind the gatefold in one manifest, so a single job mixes a two-sided
  // sheet with a one-sided one.
  both["docs"].push_back(read(mini)["docs"][0]);
  std::ofstream(zine / "zine.json") << both.dump();

  const fs::path out = dir_ / "printed.pdf";
  const Outcome r = run({"print", zine.string(), "--to-file", out.string()});
  ASSERT_EQ(r.status, 0) << r.err;
  // Two sides of the gatefold, the mini's one side and its blank back make 4 pages; without that
  // back, a later sheet would start on the wrong side of the paper.
  EXPECT_EQ(r.out, out.string() + ": 4 pages, iso_a4_210x297mm, two-sided-short-edge\n");
  const std::string info = shell("pdfinfo -f 1 -l 4 '" + out.string() + "'");
  EXPECT_NE(info.find("Pages:           4"), std::string::npos) << info;
  for (int i = 1; i <= 4; ++i)
    EXPECT_NE(info.find("Page    " + std::to_string(i) + " size:  841.89 x 595.276 pts (A4)"), std::string::npos)
        << info;
  // The last page is the mini zine's blank back: nothing but paper.
  const std::string ink = shell("pdftoppm -r 10 -f 4 -l 4 -gray '" + out.string() + "' | tail -c 1000 | od -An -tu1 -v | tr -s ' ' '\\n' | grep -v '^$' | sort -n | head -1");
  // The command sorts the last 1000 grey values of page 4, its bottom rows, and keeps the
  // smallest. White is 255, so a smallest value of 255 means none of them is darker.
  EXPECT_EQ(ink.substr(0, 3), "255") << ink;

  // --duplex none changes the sides value alone: the export has already added the blank back, so
  // there are still 4 pages.
  const Outcome one = run({"print", zine.string(), "--duplex", "none", "--to-file", out.string()});
  EXPECT_EQ(one.out, out.string() + ": 4 pages, iso_a4_210x297mm, one-sided\n");
}

TEST_F(PrintCommand, MistakesAndAMissingPrinter) {
  EXPECT_EQ(run({"print"}).status, 2);
  // dir_ holds no zine, yet the status is 2 and not 1: arguments are judged before the zine is
  // opened.
  EXPECT_EQ(run({"print", dir_.string(), "--duplex", "sideways"}).status, 2);
  EXPECT_EQ(run({"print", dir_.string(), "--printer", "a", "--to-file", "b.pdf"}).status, 2);
  const Outcome missing = run({"print", (dir_ / "nothing").string(), "--to-file", (dir_ / "x.pdf").string()});
  EXPECT_EQ(missing.status, 1);
  // The export fails before the output is written, so no file may appear.
  EXPECT_FALSE(fs::exists(dir_ / "x.pdf"));
}

}  // namespace
}  // namespace qf::cli
