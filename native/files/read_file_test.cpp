/*
 * Tests both readers on real files in a temporary folder made for each test, and on a system file
 * under /proc. The cases cover whole and limited reads, empty files, errors and pipes.
 */
#include "native/files/read_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

namespace qf::files {
namespace {

namespace fs = std::filesystem;

class ReadFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("qf-read-" + std::to_string(getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(ReadFile, WholeFilesFoldersAndWhatIsMissing) {
  std::string big(300000, 'x');
  // A NUL in the middle shows that the text is not cut as a C string would be.
  big[123456] = '\0';
  std::ofstream(dir_ / "big", std::ios::binary) << big;
  std::string text;
  EXPECT_EQ(readFileText((dir_ / "big").string(), text), 0);
  EXPECT_EQ(text, big);
  std::vector<std::uint8_t> bytes;
  EXPECT_EQ(readFile((dir_ / "big").string(), bytes, 10), 0);
  EXPECT_EQ(bytes.size(), 10u);

  std::ofstream(dir_ / "empty");
  // The buffer still holds ten bytes from the read above, so this also shows that old content is
  // cleared.
  EXPECT_EQ(readFile((dir_ / "empty").string(), bytes), 0);
  EXPECT_TRUE(bytes.empty());
  EXPECT_EQ(readFile(dir_.string(), bytes), EISDIR);
  EXPECT_EQ(readFile((dir_ / "gone").string(), bytes), ENOENT);
  // A pipe under a file's name does not hold the reader.
  ASSERT_EQ(mkfifo((dir_ / "pipe").c_str(), 0600), 0);
  // With no writer at the other end, a non-blocking read answers 0 at once, which counts as an
  // empty file.
  EXPECT_EQ(readFile((dir_ / "pipe").string(), bytes), 0);
  EXPECT_TRUE(bytes.empty());
}

TEST_F(ReadFile, SystemFilesThatClaimNoSize) {
  std::string text;
  ASSERT_EQ(readFileText("/proc/self/status", text), 0);
  EXPECT_NE(text.find("Pid:"), std::string::npos);
}

}  // namespace
}  // namespace qf::files
