// The command line on a disk that is full: every final file is written whole
// or not at all, nothing is left listed nowhere, and the message carries the
// system's reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli/cli.h"
#include "cli/command_outcome.h"
#include "native/testing/file_view.h"
#include "native/testing/small_disk.h"

namespace qf::cli {
namespace {

namespace fs = std::filesystem;

const std::string drawn = std::string(QF_FIXTURE_DIR) + "/zines/drawn";
const std::string photo = std::string(QF_FIXTURE_DIR) + "/photos/orient-1.jpg";
constexpr const char* full = "No space left on device";

using qf::testing::names;
using qf::testing::slurp;

Outcome run(const std::vector<std::string>& args) { return outcomeOf(runCli, args); }

TEST(FullDisk, EveryFinalFileIsWholeOrAbsentAndTheReasonIsTold) {
  qf::testing::SmallDisk disk(1 << 20);
  if (disk.path().empty()) GTEST_SKIP() << "this machine lets the test mount no small file system";
  const fs::path root = disk.path();
  ASSERT_EQ(run({"new", "--fold", "spine", "--paper", "A5", "-o", (root / "zine").string()}).status, 0);
  const std::string manifest = slurp(root / "zine" / "zine.json");
  disk.fill();

  struct Case {
    std::vector<std::string> args;
    const char* made;  // what must not be there afterwards
  } cases[] = {
      {{"new", "--fold", "spine", "--paper", "A5", "-o", (root / "new").string()}, "new"},
      {{"render", drawn, "--side", "1", "--dpi", "40", "-o", (root / "side.png").string()}, "side.png"},
      {{"render", drawn, "--side", "1", "--list", (root / "side.json").string()}, "side.json"},
      {{"export", drawn, "--dpi", "40", "-o", (root / "zine.pdf").string()}, "zine.pdf"},
      {{"add", (root / "zine").string(), photo}, nullptr},
  };
  for (const Case& c : cases) {
    const Outcome o = run(c.args);
    EXPECT_EQ(o.status, 1) << c.args[0];
    EXPECT_NE(o.err.find(full), std::string::npos) << c.args[0] << ": " << o.err;
    EXPECT_EQ(names(root), (std::vector<std::string>{".filler", "zine"})) << c.args[0];
  }
  EXPECT_EQ(slurp(root / "zine" / "zine.json"), manifest);
  EXPECT_EQ(names(root / "zine"), (std::vector<std::string>{"card.json", "p", "zine.json"}));
  EXPECT_TRUE(fs::is_empty(root / "zine" / "p"));
}

// Room for the photo, none for the zine.json that would list it: the photo
// goes again, and the zine is as it was.
TEST(FullDisk, APhotoThatCannotBeListedDoesNotStay) {
  qf::testing::SmallDisk disk(1 << 20);
  if (disk.path().empty()) GTEST_SKIP() << "this machine lets the test mount no small file system";
  const fs::path zine = fs::path(disk.path()) / "zine";
  ASSERT_EQ(run({"new", "--fold", "spine", "--paper", "A5", "-o", zine.string()}).status, 0);
  const std::string manifest = slurp(zine / "zine.json");
  disk.fill(4096);  // one block: the 910-byte photo fits, zine.json does not
  const Outcome o = run({"add", zine.string(), photo});
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.err, "quirefold add: could not write " + (zine / "zine.json").string() + ": " + full + "\n");
  EXPECT_EQ(slurp(zine / "zine.json"), manifest);
  EXPECT_TRUE(fs::is_empty(zine / "p"));
}

}  // namespace
}  // namespace qf::cli
