/*
 * Runs the pack, unpack, add, info and render commands on a fixture zine and compares files and
 * reported text before and after. The fixture class gives each test its own temporary folder, and
 * its packed() helper makes the .zine file that three of the four tests start from. Commands are
 * called in process through run(), which yields the exit status and both output streams, while
 * qpdf and pdfinfo are run through the shell as outside judges of the PDF. Tests that go on to use
 * a command's result assert its status first, so a failed command stops them there.
 */
#include "cli/zine_file.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "cli/add.h"
#include "cli/command_outcome.h"
#include "cli/render.h"
#include "cli/zine_commands.h"

namespace qf::cli {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Shared by the tests as input, so a test that needs a damaged photo works on a copy in its own
// folder.
const std::string kDrawn = std::string(QF_FIXTURE_DIR) + "/zines/drawn";

// Binary mode keeps the comparison exact. A file that cannot be opened yields an empty vector
// rather than an error.
Bytes readBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

class ZineFileCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the six X's, so this has to be a writable array and not
    // a pointer to a literal.
    char dir[] = "/tmp/qf-zinefile-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    dir_ = dir;
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Puts the command's name in front, as the commands expect it: run(runPack, "pack", {zine, "-o",
  // file}) passes {"pack", zine, "-o", file}.
  Outcome run(Subcommand command, const std::string& name, std::vector<std::string> args) {
    args.insert(args.begin(), name);
    return outcomeOf(command, args);
  }
  // Uses EXPECT because ASSERT returns without a value, which a function returning a path cannot
  // do. The path therefore comes back even when packing failed, with that failure already
  // recorded.
  fs::path packed() {
    const fs::path file = dir_ / "drawn.zine";
    const Outcome r = run(runPack, "pack", {kDrawn, "-o", file.string()});
    EXPECT_EQ(r.status, 0) << r.err;
    return file;
  }
  fs::path dir_;
};

// The photos travel byte for byte, every side gets a preview page real PDF
// tools can show, and the zine reads the same from the file as from its folder.
TEST_F(ZineFileCommands, PackAndUnpackKeepTheZine) {
  const fs::path file = packed();
  const nlohmann::json folder = nlohmann::json::parse(std::ifstream(kDrawn + "/zine.json"));
  std::size_t sides = 0;
  // One preview page is expected per side, not per sheet: two sheets of two sides each would make
  // 4 pages.
  for (const auto& sheet : folder["docs"]) sides += sheet["sides"].size();
  EXPECT_NE(shell("qpdf --check '" + file.string() + "'").find("No syntax or stream encoding errors"),
            std::string::npos);
  EXPECT_NE(shell("pdfinfo '" + file.string() + "'").find("Pages:           " + std::to_string(sides)),
            std::string::npos);

  const Outcome fromFolder = run(runInfo, "info", {kDrawn, "--json"});
  const Outcome fromFile = run(runInfo, "info", {file.string(), "--json"});
  EXPECT_EQ(fromFile.status, 0) << fromFile.err;
  // Compares the whole JSON text, so a difference in key order or number format fails as well as a
  // changed value.
  EXPECT_EQ(fromFile.out, fromFolder.out);

  const fs::path back = dir_ / "back";
  const Outcome unpacked = run(runUnpack, "unpack", {file.string(), "-o", back.string()});
  ASSERT_EQ(unpacked.status, 0) << unpacked.err;
  const nlohmann::json again = nlohmann::json::parse(std::ifstream(back / "zine.json"));
  // Must stop on a mismatch, since the loop indexes both banks with the same i.
  ASSERT_EQ(again["bank"].size(), folder["bank"].size());
  for (std::size_t i = 0; i < folder["bank"].size(); ++i) {
    EXPECT_EQ(again["bank"][i]["id"], folder["bank"][i]["id"]);
    // Each side looks the photo up under the file name in its own manifest, so the bytes have to
    // match but the names need not.
    EXPECT_EQ(readBytes(back / "p" / again["bank"][i]["f"].get<std::string>()),
              readBytes(fs::path(kDrawn) / "p" / folder["bank"][i]["f"].get<std::string>()));
  }
  EXPECT_EQ(run(runInfo, "info", {back.string(), "--json"}).out, fromFolder.out);
  EXPECT_TRUE(fs::exists(back / "card.json"));

  // Drawn from the file as from the folder.
  const Outcome a = run(runRender, "render", {kDrawn, "--side", "1", "--dpi", "20", "-o", (dir_ / "a.png").string()});
  const Outcome b = run(runRender, "render", {file.string(), "--side", "1", "--dpi", "20", "-o", (dir_ / "b.png").string()});
  ASSERT_EQ(b.status, 0) << b.err;
  EXPECT_EQ(readBytes(dir_ / "a.png"), readBytes(dir_ / "b.png"));
}

// A photo that does not decode draws as a missing one but is not lost.
TEST_F(ZineFileCommands, PhotosThatDoNotDecodeStillTravel) {
  const fs::path copy = dir_ / "copy";
  fs::copy(kDrawn, copy, fs::copy_options::recursive);
  const nlohmann::json folder = nlohmann::json::parse(std::ifstream(copy / "zine.json"));
  const std::string broken = folder["bank"][0]["f"];
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before pack reads it.
  std::ofstream(copy / "p" / broken, std::ios::binary | std::ios::trunc) << "not a picture";
  const Outcome packed = run(runPack, "pack", {copy.string(), "-o", (dir_ / "c.zine").string()});
  ASSERT_EQ(packed.status, 0) << packed.err;
  // The undecodable photo is reported by file name on standard output while the status stays 0: it
  // is a notice, not a failure.
  EXPECT_NE(packed.out.find("quirefold pack: " + broken + ": "), std::string::npos) << packed.out;
  ASSERT_EQ(run(runUnpack, "unpack", {(dir_ / "c.zine").string(), "-o", (dir_ / "back").string()}).status, 0);
  const nlohmann::json back = nlohmann::json::parse(std::ifstream(dir_ / "back" / "zine.json"));
  const Bytes bytes = readBytes(dir_ / "back" / "p" / back["bank"][0]["f"].get<std::string>());
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "not a picture");
}

TEST_F(ZineFileCommands, AddRewritesTheFileInOneStep) {
  const fs::path file = packed();
  const std::string photo = std::string(QF_FIXTURE_DIR) + "/photos/orient-6.png";
  const Outcome added = run(runAdd, "add", {file.string(), photo});
  ASSERT_EQ(added.status, 0) << added.err;
  const Outcome info = run(runInfo, "info", {file.string(), "--json"});
  const nlohmann::json photos = nlohmann::json::parse(info.out)["photos"];
  // The added photo is expected last in the list, under its original file name.
  EXPECT_EQ(photos.back()["name"], "orient-6.png");
  EXPECT_NE(shell("qpdf --check '" + file.string() + "'").find("No syntax or stream encoding errors"),
            std::string::npos);
  // Nothing of the work is left behind beside the file.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(ZineFileCommands, MistakesAreOneLineAndTouchNothing) {
  const fs::path file = packed();
  const Bytes before = readBytes(file);
  const std::string plainPdf = std::string(QF_FIXTURE_DIR) + "/pdf/two_pages.pdf";
  fs::create_directories(dir_ / "full");
  std::ofstream(dir_ / "full" / "keep.txt") << "mine";
  // Each row is a command line with the status and a piece of the error text it must give. Status
  // 2 is for the missing -o, a mistake in the arguments; status 1 is for well-formed commands
  // whose files are refused.
  const struct {
    Subcommand command;
    const char* name;
    std::vector<std::string> args;
    int status;
    std::string message;
  } cases[] = {
      {runPack, "pack", {kDrawn}, 2, "quirefold pack: no output given"},
      {runPack, "pack", {(dir_ / "none").string(), "-o", (dir_ / "x.zine").string()}, 1, "quirefold pack: "},
      {runUnpack, "unpack", {plainPdf, "-o", (dir_ / "u").string()}, 1,
       "quirefold unpack: Could not open project: this PDF has no Quirefold data in it (was it re-saved by another "
       "app?)\n"},
      {runUnpack, "unpack", {file.string(), "-o", (dir_ / "full").string()}, 1, "exists and is not an empty folder"},
      {runInfo, "info", {plainPdf}, 1, "Could not open project: this PDF has no Quirefold data"},
      {runAdd, "add", {plainPdf, std::string(QF_FIXTURE_DIR) + "/photos/orient-6.png"}, 1,
       "quirefold add: Could not open project: this PDF has no Quirefold data"},
  };
  for (const auto& c : cases) {
    // The rows share one folder and run in order, so the checks after the loop cover the effects
    // of all of them together.
    const Outcome r = run(c.command, c.name, c.args);
    EXPECT_EQ(r.status, c.status) << c.name << ": " << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
  EXPECT_EQ(readBytes(file), before);
  // Refusing the plain PDF has to happen before the output folder is created, or an empty "u"
  // would be left.
  EXPECT_FALSE(fs::exists(dir_ / "u"));
  EXPECT_FALSE(fs::exists(dir_ / "x.zine"));
  // Still just keep.txt: the refused unpack added nothing to the folder that was in use.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "full"), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace qf::cli
