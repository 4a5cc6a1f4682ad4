/*
 * Checks file replacement on real folders. The tests start from a target holding OLD, run a
 * replacement that succeeds or is made to fail, then compare the errno with the bytes left under
 * the name. Listing the folder is what reveals a temporary file left behind, as it would show up
 * as one more name.
 */
#include "native/files/replace_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "native/files/system_reason.h"
#include "native/testing/file_view.h"
#include "native/testing/small_disk.h"

namespace qf::files {
namespace {

namespace fs = std::filesystem;

using qf::testing::names;
using qf::testing::slurp;

class ReplaceFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running at the same time out of each other's folders.
    dir_ = fs::temp_directory_path() / ("qf-replace-" + std::to_string(getpid()));
    fs::create_directories(dir_);
    target_ = (dir_ / "zine.json").string();
    std::ofstream(target_, std::ios::binary) << "OLD";
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
  std::string target_;
};

TEST_F(ReplaceFile, WholeContentUnderTheNameAndNothingBeside) {
  EXPECT_EQ(replaceFile(target_, std::string_view("NEW")), 0);
  EXPECT_EQ(slurp(target_), "NEW");
  // Empty content still has to make a file, not be taken for nothing to do.
  EXPECT_EQ(replaceFile((dir_ / "fresh").string(), std::string_view("")), 0);
  EXPECT_TRUE(fs::is_regular_file(dir_ / "fresh"));
  EXPECT_EQ(names(dir_), (std::vector<std::string>{"fresh", "zine.json"}));

  ReplaceOptions exact;
  exact.mode = 0640;
  ASSERT_EQ(replaceFile(target_, std::string_view("MODE"), exact), 0);
  struct stat st {};
  ASSERT_EQ(stat(target_.c_str(), &st), 0);
  // The mask strips the file type, so a regular file's 0100640 compares as 0640.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// A link at the final name is replaced by the file; what it pointed at stays.
TEST_F(ReplaceFile, ALinkAtTheNameIsReplacedNotFollowed) {
  std::ofstream(dir_ / "elsewhere") << "KEEP";
  fs::remove(target_);
  fs::create_symlink(dir_ / "elsewhere", target_);
  ASSERT_EQ(replaceFile(target_, std::string_view("NEW")), 0);
  // is_symlink looks at the name itself, so it would still be true had the write gone through the
  // link.
  EXPECT_FALSE(fs::is_symlink(target_));
  EXPECT_EQ(slurp(target_), "NEW");
  EXPECT_EQ(slurp(dir_ / "elsewhere"), "KEEP");
}

// The first filler writes two bytes before it reports ENOSPC, so there is a half-written temporary
// file to remove. It answers EIO if its own write fails, which would not match the expected errno.
TEST_F(ReplaceFile, AFailureLeavesTheOldFileAndNoTemporaryOne) {
  struct Case {
    const char* what;
    std::function<int()> run;
    int err;
  } cases[] = {
      {"the filler fails",
       [&] { return replaceFile(target_, [](int fd) { return write(fd, "HA", 2) == 2 ? ENOSPC : EIO; }); }, ENOSPC},
      {"no folder", [&] { return replaceFile((dir_ / "gone" / "x").string(), std::string_view("NEW")); }, ENOENT},
      {"a folder at the name",
       [&] {
         fs::create_directory(dir_ / "sub");
         return replaceFile((dir_ / "sub").string(), std::string_view("NEW"));
       },
       EISDIR},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.run(), c.err) << c.what;
    EXPECT_EQ(slurp(target_), "OLD") << c.what;
    // The folder made by the last case stays, so "sub" is allowed here and expected in the listing
    // at the end.
    for (const std::string& n : names(dir_)) EXPECT_TRUE(n == "zine.json" || n == "sub") << c.what << ": " << n;
  }

  // What the caller checks last may still refuse; the temporary file goes.
  ReplaceOptions refuse;
  // By now the content is written in full, so the throw tests the removal of a complete temporary
  // file.
  refuse.beforeRename = [] { throw std::runtime_error("changed meanwhile"); };
  EXPECT_THROW(replaceFile(target_, std::string_view("NEW"), refuse), std::runtime_error);
  EXPECT_EQ(slurp(target_), "OLD");
  EXPECT_EQ(names(dir_), (std::vector<std::string>{"sub", "zine.json"}));
}

TEST_F(ReplaceFile, AFullDiskGivesTheSystemsReasonAndKeepsTheOldFile) {
  // The disk holds 64 KiB and the new content is 256 KiB, so the write must run out of room, while
  // the three bytes of OLD fit.
  qf::testing::SmallDisk disk(64 * 1024);
  if (disk.path().empty()) GTEST_SKIP() << "this machine lets the test mount no small file system";
  const std::string target = disk.path() + "/zine.json";
  ASSERT_EQ(replaceFile(target, std::string_view("OLD")), 0);
  const std::string big(256 * 1024, 'x');
  const int err = replaceFile(target, std::string_view(big));
  EXPECT_EQ(systemReason(err), "No space left on device");
  EXPECT_EQ(slurp(target), "OLD");
  EXPECT_EQ(names(disk.path()), std::vector<std::string>{"zine.json"});
}

}  // namespace
}  // namespace qf::files
