/*
 * Tests the folder walk on real files under a temporary folder made for each test. The fixture's
 * file() builds the tree, and rels() runs walkFiles and returns the relative names in visiting
 * order, checking on the way that each full path matches its relative one.
 */
#include "native/files/folder_walk.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

namespace qf::files {
namespace {

namespace fs = std::filesystem;

class FolderWalk : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test runs going on at the same time out of each other's folders.
    root_ = fs::temp_directory_path() / ("qf-walk-" + std::to_string(getpid()));
    fs::create_directories(root_);
  }
  void TearDown() override { fs::remove_all(root_); }
  void file(const fs::path& rel) {
    fs::create_directories((root_ / rel).parent_path());
    std::ofstream(root_ / rel) << "x";
  }
  std::vector<std::string> rels(const std::string& item, size_t stopAfter = 1000) {
    std::vector<std::string> out;
    walkFiles((root_ / item).string(), item, [&](const FoundFile& f) {
      out.push_back(f.rel);
      EXPECT_EQ(f.path, (root_ / f.rel).string());
      return out.size() < stopAfter;
    });
    return out;
  }
  fs::path root_;
};

TEST_F(FolderWalk, DepthFirstInByteOrderWithoutHiddenNamesOrPackages) {
  for (const char* f : {"top/b.jpg", "top/a/z.jpg", "top/B.txt", "top/.hidden.jpg", "top/.cache/c.jpg",
                        "top/Photos.photoslibrary/p.jpg", "top/Tool.app/t.png"})
    file(f);
  // A pipe is neither a regular file nor a folder, so its picture-like name must not get it
  // visited.
  ASSERT_EQ(mkfifo((root_ / "top/pipe.jpg").c_str(), 0600), 0);
  // Byte order puts "B" (0x42) before "a" (0x61), and the folder "a" is finished before "b.jpg".
  EXPECT_EQ(rels("top"), (std::vector<std::string>{"top/B.txt", "top/a/z.jpg", "top/b.jpg"}));
  EXPECT_EQ(rels("top", 2).size(), 2u);  // the visitor ends the walk
  EXPECT_EQ(rels("top/b.jpg"), std::vector<std::string>{"top/b.jpg"});
}

TEST_F(FolderWalk, FollowsLinksButGoesNoDeeperThanTheLimit) {
  file("loop/a.jpg");
  fs::create_directory_symlink(root_ / "loop", root_ / "loop" / "again");
  const auto found = rels("loop");
  // The folder is entered at depths 0 to 23, and each entry finds a.jpg once: 24 files.
  ASSERT_EQ(found.size(), static_cast<size_t>(maxWalkDepth));
  EXPECT_EQ(found.front(), "loop/a.jpg");
  EXPECT_EQ(found[1], "loop/again/a.jpg");
}

TEST_F(FolderWalk, TheItemItselfAndItsName) {
  EXPECT_EQ(walkFiles((root_ / "gone").string(), "gone", [&](const FoundFile&) { return true; }), ENOENT);
  EXPECT_EQ(itemName("/photos/Trip/"), "Trip");
  EXPECT_EQ(itemName("Trip"), "Trip");
  EXPECT_EQ(itemName("/"), "/");
  EXPECT_EQ(itemName("a/b//"), "b");
}

}  // namespace
}  // namespace qf::files
