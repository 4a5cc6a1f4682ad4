/*
 * Builds small trees in a temporary folder and checks which files the walk lists, in what order,
 * and where it stops. Each test has a root of its own, removed afterwards. Most compare only the
 * relative names, which show both the order and the picked item each file came from. The depth
 * tests compute their numbers from the walker's own limit.
 */
#include "host/commands/media_walk.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/time.h>

#include <filesystem>
#include <fstream>

#include "host/commands/pick_media.h"
#include "native/files/folder_walk.h"

namespace qf::host {
namespace {

namespace fs = std::filesystem;

class MediaWalk : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/qf-walk-XXXXXX";
    root_ = mkdtemp(pattern);
  }
  void TearDown() override { fs::remove_all(root_); }

  // Creates the parent folders as needed and returns the full path, so a test can describe a tree
  // by its files alone.
  fs::path file(const fs::path& rel, const std::string& bytes = "") {
    fs::path p = root_ / rel;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
    return p;
  }
  std::vector<std::string> rels(const std::vector<std::string>& picked) {
    std::vector<std::string> out;
    for (const Media& m : walkMedia(picked)) out.push_back(m.rel);
    return out;
  }
  std::string at(const fs::path& rel) const { return (root_ / rel).string(); }

  fs::path root_;
};

TEST_F(MediaWalk, ListsAcceptedFilesDepthFirstInNameOrder) {
  file("Trip/a.JPG");
  file("Trip/notes.txt");
  file("Trip/.hidden.jpg");
  file("Trip/b/c.heic");
  file("Trip/B.pdf");  // upper case sorts first in byte order
  file("Trip/.git/d.jpg");
  file("Trip/Lib.photoslibrary/originals/e.jpg");
  file("Trip/Viewer.app/icon.png");
  file("Trip/noext");
  file("x.png");
  // The names left out fail in different ways: notes.txt and noext by extension, .hidden.jpg and
  // .git by their leading dot, and the photo library and the app because such folders are not
  // entered.
  EXPECT_EQ(rels({at("Trip"), at("x.png")}),
            (std::vector<std::string>{"Trip/B.pdf", "Trip/a.JPG", "Trip/b/c.heic", "x.png"}));
  // The picker's order wins over the names' order.
  EXPECT_EQ(rels({at("x.png"), at("Trip/b")}), (std::vector<std::string>{"x.png", "b/c.heic"}));
}

TEST_F(MediaWalk, RecordsCarryAbsolutePathSizeAndTime) {
  fs::path p = file("Trip/day 2/IMG_1.jpg", "12345");
  // The second value is in microseconds: 250000 is 250 ms, which gives the 1700000000250 expected
  // below.
  struct timeval times[2] = {{1700000000, 250000}, {1700000000, 250000}};
  ASSERT_EQ(utimes(p.c_str(), times), 0);
  // The added slash must not show in the result: rel still starts with "Trip/".
  auto found = walkMedia({at("Trip") + "/"});
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(mediaJson(found[0]), (nlohmann::json{{"path", p.string()},
                                                 {"rel", "Trip/day 2/IMG_1.jpg"},
                                                 {"size", 5},
                                                 {"mtime", 1700000000250}}));
}

TEST_F(MediaWalk, AcceptsTheListedExtensionsOnly) {
  struct Case {
    const char* name;
    bool accepted;
  } cases[] = {{"a.jpg", true},  {"a.JPEG", true}, {"a.Png", true},   {"a.gif", true},  {"a.webp", true},
               {"a.HEIC", true}, {"a.heif", true}, {"a.tif", true},   {"a.TIFF", true}, {"a.bmp", true},
               {"a.svg", true},  {"a.avif", true}, {"a.pdf", true},   {"a.zine", true}, {"a.json", true},
               {"a.mov", false}, {"a.txt", false}, {"jpg", false},    {"a.", false},    {"a.jpg.bak", false},
               {"dir.jpg/a", false}};
  for (const Case& c : cases) EXPECT_EQ(isAcceptedMedia(c.name), c.accepted) << c.name;
}

// Null means that nothing was picked, an empty array that nothing picked was usable; the page can
// tell the two apart.
TEST_F(MediaWalk, AnswersNullForNothingAndAnArrayOtherwise) {
  file("x.mov");
  file("x.png");
  EXPECT_EQ(pickedMediaAnswer(std::nullopt), nullptr);
  EXPECT_EQ(pickedMediaAnswer(std::vector<std::string>{}), nullptr);
  EXPECT_EQ(pickedMediaAnswer(std::vector<std::string>{at("x.mov")}), nlohmann::json::array());
  EXPECT_EQ(pickedMediaAnswer(std::vector<std::string>{at("x.png")})[0]["rel"], "x.png");
  // Gone or unreadable items are skipped, not failed.
  EXPECT_EQ(pickedMediaAnswer(std::vector<std::string>{at("gone.jpg"), at("x.png")}).size(), 1u);
}

TEST_F(MediaWalk, StopsBelowTheDeepestLevel) {
  // Level n holds a photo whose walk depth is n + 1.
  fs::path deep = "top";
  // Goes two levels past what can be listed. With a limit of 3 this would make p0 to p4, of which
  // p0 to p2, at depths 1 to 3, are found.
  for (int level = 0; level <= files::maxWalkDepth + 1; ++level) {
    file(deep / ("p" + std::to_string(level) + ".jpg"));
    deep /= "d";
  }
  auto found = rels({at("top")});
  ASSERT_EQ(found.size(), static_cast<size_t>(files::maxWalkDepth));
  // "d" sorts before "p…": the deepest photo comes first.
  EXPECT_EQ(found.front().substr(found.front().rfind('/') + 1), "p" + std::to_string(files::maxWalkDepth - 1) + ".jpg");
}

TEST_F(MediaWalk, FollowsLinksButStaysBoundedInALoop) {
  file("loop/a.jpg");
  // The link leads back to the folder that holds it, so the tree has no natural end and only the
  // depth limit stops the walk.
  fs::create_directory_symlink(root_ / "loop", root_ / "loop" / "again");
  fs::create_symlink(root_ / "loop" / "a.jpg", root_ / "loop" / "b.jpg");
  auto found = rels({at("loop")});
  // Every round through the loop finds a.jpg and the linked b.jpg once more, hence two files per
  // level.
  ASSERT_EQ(found.size(), static_cast<size_t>(2 * files::maxWalkDepth));
  EXPECT_EQ(found[0], "loop/a.jpg");
  // "a.jpg" sorts before "again" since a dot comes before a "g", and the whole of "again" is
  // listed before "b.jpg".
  EXPECT_EQ(found[1], "loop/again/a.jpg");
}

TEST_F(MediaWalk, ListsAtMostTheLimitInNameOrder) {
  const int total = 30000;
  fs::create_directories(root_ / "many");
  // Created from the last name to the first, so a walk that listed files in order of creation
  // would fail.
  for (int i = total - 1; i >= 0; --i) {
    char name[32];
    // Padding to five digits makes the order of the names the same as the order of the numbers.
    std::snprintf(name, sizeof name, "many/p%05d.jpg", i);
    file(name);
  }
  file("after.jpg");
  auto found = walkMedia({at("many"), at("after.jpg")});
  ASSERT_EQ(found.size(), maxMediaPerPick);
  EXPECT_EQ(found.front().rel, "many/p00000.jpg");
  // The limit of 20000 is used up by p00000 to p19999, so the second picked item, after.jpg, does
  // not appear.
  EXPECT_EQ(found.back().rel, "many/p19999.jpg");
}

}  // namespace
}  // namespace qf::host
