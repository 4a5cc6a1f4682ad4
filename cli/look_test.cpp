/*
 * Drives the look command in process through outcomeOf and judges it by exit status, message and
 * the files it leaves. Pictures are compared by counting coloured pixels, which tells a black and
 * white result from a colour one without stored reference images. The last test goes further and
 * puts a look into a zine's manifest, then checks that render and export both draw it. Each test
 * works in its own scratch folder, so the fixtures are read but not changed.
 */
#include "cli/look.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "cli/command_outcome.h"
#include "cli/export.h"
#include "cli/render.h"
#include "engine/looks/presets.h"
#include "native/png.h"

namespace qf::cli {
namespace {

namespace fs = std::filesystem;

const std::string kDrawn = std::string(QF_FIXTURE_DIR) + "/zines/drawn";
const std::string kSunset = kDrawn + "/p/sunset.jpg";

fs::path scratch(const std::string& name) {
  // The process id keeps test runs at the same time apart, and clearing the folder first removes
  // what an earlier process with the same id may have left.
  fs::path dir = fs::temp_directory_path() / ("qf-look-" + std::to_string(getpid()) + "-" + name);
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

Outcome look(std::vector<std::string> args) {
  // The command expects its own name as args[0], so the cases below can start at the verb.
  args.insert(args.begin(), "look");
  return outcomeOf(runLook, args);
}

// Pixels whose channels differ by more than a few levels: the coloured ones.
long coloured(cairo_surface_t* s) {
  long n = 0;
  for (int y = 0; y < cairo_image_surface_get_height(s); ++y)
    for (int x = 0; x < cairo_image_surface_get_width(s); ++x) {
      const uint32_t p = native::pixelAt(s, x, y);
      const int r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
      // The spread between the strongest and weakest channel measures colour: 200, 200, 206
      // differs by 6 and counts as grey, 200, 200, 207 counts as coloured. The margin absorbs
      // small rounding differences between channels.
      if (std::max({r, g, b}) - std::min({r, g, b}) > 6) ++n;
    }
  return n;
}

// Each case breaks one rule, and the message has to contain the words that belong to that rule, so
// a refusal for some other reason fails the test.
TEST(Look, MistakesAreRefusedWithTheReason) {
  const fs::path dir = scratch("mistakes");
  const std::string out = (dir / "o.png").string();
  struct Case {
    std::vector<std::string> args;
    const char* says;
  };
  const Case cases[] = {
      {{}, "apply or cube"},
      {{"paint"}, "unknown verb"},
      {{"apply", kSunset, out}, "no look given"},
      {{"apply", "--look", "kodak", kSunset, out}, "unknown look \"kodak\""},
      {{"apply", "--look", "trix", "--strength", "1.2", kSunset, out}, "--strength"},
      {{"apply", "--look", "trix", "--strength", "-0.1", kSunset, out}, "--strength"},
      {{"apply", "--look", "trix", kSunset, (dir / "o.tiff").string()}, "OUT must end"},
      {{"apply", "--look", "trix", kSunset}, "one picture IN and one OUT"},
      {{"cube", "--look", "trix"}, "-o OUT.cube"},
  };
  for (const Case& c : cases) {
    const Outcome r = look(c.args);
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
  // Well-formed arguments with a missing input are a file failure, hence status 1 and not 2.
  EXPECT_EQ(look({"apply", "--look", "trix", (dir / "none.jpg").string(), out}).status, 1);
  // Checked after all the cases, which share this output path: none of them may have created it.
  EXPECT_FALSE(fs::exists(out));
}

TEST(Look, ApplyPassesAPictureThroughTheLookTheSameWayEachTime) {
  const fs::path dir = scratch("apply");
  const std::string a = (dir / "a.png").string(), b = (dir / "b.png").string(), plain = (dir / "p.png").string();
  // The first two runs name one look by its full name and by its id, so equal pictures also show
  // that both spellings lead to the same preset.
  ASSERT_EQ(look({"apply", "--look", "Kodak Tri-X 400", kSunset, a}).status, 0);
  ASSERT_EQ(look({"apply", "--look", "trix", kSunset, b}).status, 0);
  ASSERT_EQ(look({"apply", "--look", "cinestill", "--strength", "0", kSunset, plain}).status, 0);
  native::Surface sa = native::readPng(a), sb = native::readPng(b), sp = native::readPng(plain);
  // Tolerance 0: the grain has to repeat exactly between runs, not just look alike.
  EXPECT_EQ(native::compareImages(sa.get(), sb.get(), 0).differing, 0) << "the same photo and look, the same grain";
  EXPECT_EQ(coloured(sa.get()), 0) << "black and white with colourless grain";
  // Guards the check before it: had the source no coloured pixels, a grey result would prove
  // nothing.
  EXPECT_GT(coloured(sp.get()), 0) << "strength 0 leaves the sunset as it is";
  ASSERT_EQ(look({"apply", "--look", "gold", kSunset, (dir / "g.jpg").string()}).status, 0);
  // A rough check that the JPEG branch wrote a picture and not an empty file.
  EXPECT_GT(fs::file_size(dir / "g.jpg"), 100u);
}

TEST(Look, CubeFilesListTheTableRedFastest) {
  const fs::path dir = scratch("cube");
  const fs::path zero = dir / "zero.cube", portra = dir / "portra.cube";
  // At strength 0 the table is the identity, so each output value can be worked out from its
  // position alone.
  ASSERT_EQ(look({"cube", "--look", "portra", "--strength", "0", "-o", zero.string()}).status, 0);
  ASSERT_EQ(look({"cube", "--look", "portra", "-o", portra.string()}).status, 0);
  std::ifstream in(zero);
  std::string line;
  std::vector<std::string> head;
  // Reads exactly the four header lines and leaves the stream at the first row of numbers for the
  // loop below.
  for (int i = 0; i < 4 && std::getline(in, line); ++i) head.push_back(line);
  EXPECT_EQ(head, (std::vector<std::string>{"TITLE \"Kodak Portra 400\"", "LUT_3D_SIZE 33", "DOMAIN_MIN 0.0 0.0 0.0",
                                            "DOMAIN_MAX 1.0 1.0 1.0"}));
  int n = 0;
  double r, g, b;
  while (in >> r >> g >> b) {
    // Row n holds red n % 33, green n / 33 % 33 and blue n / 1089, each over 32. Row 34 is thus
    // 1/32, 1/32, 0, and row 1089 is 0, 0, 1/32.
    EXPECT_NEAR(r, (n % 33) / 32.0, 1e-6);
    EXPECT_NEAR(g, (n / 33 % 33) / 32.0, 1e-6);
    EXPECT_NEAR(b, (n / 1089) / 32.0, 1e-6);
    ++n;
  }
  // The loop stops at the first thing that is not three numbers, so the count shows that no row is
  // missing or malformed.
  EXPECT_EQ(n, 33 * 33 * 33);
  std::ifstream p(portra);
  // Skips the header and ends on the fifth line, the table's entry for black.
  for (int i = 0; i < 5; ++i) std::getline(p, line);
  EXPECT_NE(line, "0.000000 0.000000 0.000000") << "Portra lifts its blacks";
}

// A zine whose look is Tri-X: render and export draw its photos grey.
TEST(Look, RenderAndExportDrawTheZinesLook) {
  const fs::path dir = scratch("zine");
  // Works on a copy because the manifest is rewritten below.
  fs::copy(kDrawn, dir / "z", fs::copy_options::recursive);
  std::ifstream in(dir / "z" / "zine.json");
  nlohmann::json m = nlohmann::json::parse(in);
  in.close();
  const std::string png = (dir / "plain.png").string(), grey = (dir / "grey.png").string();
  // The plain render has to come before the manifest is edited, as it is the measure for the two
  // later ones.
  ASSERT_EQ(outcomeOf(runRender, {"render", (dir / "z").string(), "--dpi", "40", "-o", png}).status, 0);
  m["fx"] = {{"on", true}, {"st", {{{"id", "trix"}, {"n", "Tri-X"}, {"a", 1}, {"p", looks::preset("trix")->p}}}}};
  // The temporary stream closes at the end of this statement, so the whole manifest is on disk
  // before the next render reads it.
  std::ofstream(dir / "z" / "zine.json") << m.dump();
  ASSERT_EQ(outcomeOf(runRender, {"render", (dir / "z").string(), "--dpi", "40", "-o", grey}).status, 0);
  native::Surface before = native::readPng(png), after = native::readPng(grey);
  const long was = coloured(before.get()), now = coloured(after.get());
  // Enough colour to begin with, or the fractions below would mean little.
  EXPECT_GT(was, 1000);
  EXPECT_LT(now, was / 10) << "only the texts and markup keep their colours";

  // Placed after the render checks, so they still count on a machine without the PDF tool.
  if (shell("command -v pdftoppm").empty()) GTEST_SKIP() << "pdftoppm is not installed";
  const fs::path pdf = dir / "z.pdf";
  const Outcome e = outcomeOf(runExport, {"export", (dir / "z").string(), "--dpi", "40", "-o", pdf.string()});
  ASSERT_EQ(e.status, 0) << e.err;
  // Rasterised at 40 dpi like the renders, so the pixel counts are comparable.
  shell("pdftoppm -r 40 -singlefile -png '" + pdf.string() + "' '" + (dir / "page").string() + "' 2>&1");
  native::Surface page = native::readPng((dir / "page.png").string());
  EXPECT_LT(coloured(page.get()), was / 8) << "the PDF carries the look";
}

}  // namespace
}  // namespace qf::cli
