// `quirefold fill` and `quirefold add --match-style` on real zine folders.
#include "cli/fill.h"

#include <filesystem>
#include <map>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "cli/cli.h"
#include "cli/command_outcome.h"
#include "cli/zine_folder_fixture.h"

namespace qf::cli {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path photos = fs::path(QF_FIXTURE_DIR) / "photos";

Outcome run(const std::vector<std::string>& args) { return outcomeOf(runCli, args); }

// Works on a copy of the "french" zine and reads results back through the command line, so the
// tests see what was really written to disk.
class FillCommand : public ZineFolderTest {
 protected:
  FillCommand() : ZineFolderTest("french") {}
  // The photo names on the pages in reading order (empty for none).
  std::vector<std::string> pages() {
    json m = manifest();
    std::map<std::string, std::string> names;
    // Frames hold only photo ids; this map turns them back into names that a test can list.
    for (const json& p : m["bank"]) names[p["id"]] = p["name"];
    const json info = json::parse(run({"info", zine_.string(), "--json"}).out);
    std::vector<std::string> out;
    for (const json& p : info["pages"]) {
      // info counts sheets, sides and panels from 1, the manifest's arrays from 0: sheet 1, side
      // 1, panel 3 is docs[0], sides[0], frames[2].
      const json& frame = m["docs"][p["sheet"].get<int>() - 1]["sides"][p["side"].get<int>() - 1]["frames"][p["panel"].get<int>() - 1];
      out.push_back(frame["id"].is_string() ? names[frame["id"]] : "");
    }
    return out;
  }
};

// The steps build on one another: each fill starts from the zine the previous one left, so their
// order cannot change.
TEST_F(FillCommand, PlacesUnusedPhotosInReadingOrderAndAddsSheetsWhenAsked) {
  ASSERT_EQ(run({"add", zine_.string(), (photos / "orient-1.jpg").string(), (photos / "digitized.jpg").string(),
                 (photos / "bigendian.jpg").string()})
                .status,
            0);
  Outcome filled = run({"fill", zine_.string(), "--by", "list"});
  ASSERT_EQ(filled.status, 0) << filled.err;
  EXPECT_EQ(filled.out, "Placed 3 photos.\n");
  // The bank lists the latest added photo first, hence the reverse of the order given to add. The
  // fourth frame stays empty.
  EXPECT_EQ(pages(), (std::vector<std::string>{"bigendian.jpg", "digitized.jpg", "orient-1.jpg", ""}));
  // One frame is still empty, but every photo is used, so the command stops before planning.
  EXPECT_EQ(run({"fill", zine_.string()}).out, "No photos to place.\n");
  ASSERT_EQ(run({"add", zine_.string(), (photos / "orient-2.jpg").string(), (photos / "orient-3.jpg").string(),
                 (photos / "orient-4.jpg").string()})
                .status,
            0);
  Outcome more = run({"fill", zine_.string(), "--add-sheets"});
  ASSERT_EQ(more.status, 0) << more.err;
  // One of the three new photos takes the frame left empty and the other two need a new sheet,
  // which makes two in all.
  EXPECT_EQ(more.out, "Placed 3 photos. Added 1 sheet(s).\n");
  EXPECT_EQ(manifest()["docs"].size(), 2u);
  EXPECT_EQ(run({"fill", zine_.string(), "--by", "size"}).status, 2);
  EXPECT_EQ(run({"fill"}).status, 2);
  // A well-formed command on a zine that does not exist answers 1, unlike the two usage mistakes
  // above.
  EXPECT_EQ(run({"fill", (dir_ / "none").string()}).status, 1);
}

TEST_F(FillCommand, MatchStyleAddsOneLookAndSaysWhatItSkipped) {
  // The same picture under three names: one shot, the first kept.
  std::vector<std::string> args = {"add", zine_.string(), "--match-style"};
  for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) {
    fs::create_directories(dir_ / "batch");
    fs::copy_file(photos / "orient-1.jpg", dir_ / "batch" / name);
    args.push_back((dir_ / "batch" / name).string());
  }
  Outcome added = run(args);
  ASSERT_EQ(added.status, 0) << added.err << added.out;
  // Both lines are sought as one text, which also fixes their order.
  EXPECT_NE(added.out.find("Skipped b.jpg: similar shot\nSkipped c.jpg: similar shot\n"), std::string::npos)
      << added.out;
  ASSERT_EQ(manifest()["bank"].size(), 1u) << added.out;
  EXPECT_EQ(manifest()["bank"][0]["name"], "a.jpg");
  // Too few to compare: added as they are.
  Outcome few = run({"add", zine_.string(), "--match-style", (photos / "bigendian.jpg").string()});
  EXPECT_NE(few.out.find("Need at least 3 readable photos to compare. Adding them as they are.\n"), std::string::npos);
  // The bank grows from one photo to two: too small a batch is still added.
  EXPECT_EQ(manifest()["bank"].size(), 2u);
}

}  // namespace
}  // namespace qf::cli
