/*
 * Checks the os-release parser on literal texts, readSystemValue on real files in a temporary
 * folder, and buildRecord with the stamp linked into the test.
 */
#include "host/commands/build_info.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>

namespace qf::host {
namespace {

TEST(BuildInfo, ReadsTheVersionOfOsRelease) {
  struct Case {
    const char* text;
    const char* version;
  } cases[] = {
      {"PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nNAME=\"Debian GNU/Linux\"\nVERSION_ID=\"12\"\n", "12"},
      {"NAME=Fedora\nVERSION_ID=40\n", "40"},
      {"VERSION_ID='24.04'\r\n", "24.04"},
      {"  VERSION_ID=\"1\\\"2\"", "1\"2"},
      {"NAME=\"Debian GNU/Linux\"\nVERSION_CODENAME=trixie\n", ""},  // testing has no version yet
      {"# VERSION_ID=9\nMY_VERSION_ID=3\n", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(osReleaseVersion(c.text), c.version) << c.text;
}

TEST(BuildInfo, ReadsSystemValuesAsText) {
  // A writable array, since mkdtemp replaces the X's in place.
  char pattern[] = "/tmp/qf-build-XXXXXX";
  const std::string dir = mkdtemp(pattern);
  struct Case {
    // std::string rather than a C string, so that the NULs at the end of the "Box" case are kept
    // and reach the file.
    std::string bytes;
    std::string text;
  } cases[] = {
      {"ThinkPad X1 Carbon\n", "ThinkPad X1 Carbon"},
      {std::string("Box\0\0", 5), "Box"},
      {"Caf\xe9\n", "Caf\xef\xbf\xbd"},
      {std::string(300, 'x'), std::string(128, 'x')},
  };
  // A lone 0xE9 byte is not valid UTF-8 and comes back as U+FFFD, the bytes EF BF BD. The 300
  // letters are cut to the default limit of 128.
  for (const Case& c : cases) {
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before it is read back.
    std::ofstream(dir + "/v", std::ios::binary | std::ios::trunc) << c.bytes;
    EXPECT_EQ(readSystemValue(dir + "/v"), c.text);
  }
  EXPECT_EQ(readSystemValue(dir + "/missing"), "");
  // The file goes first, because a folder that still holds something cannot be removed.
  std::remove((dir + "/v").c_str());
  std::remove(dir.c_str());
}

TEST(BuildInfo, RecordHoldsTheStampAndTheSystem) {
  const BuildStamp& stamp = buildStamp();
  EXPECT_TRUE(std::regex_match(stamp.version, std::regex(R"(\d+\.\d+\.\d+)"))) << stamp.version;
  EXPECT_EQ(stamp.date.size(), 10u);
  EXPECT_FALSE(stamp.build.empty());
  const std::uint64_t launch = launchTime();
  // Catches a wrong unit: the same moment counted in seconds would be a thousand times smaller.
  EXPECT_GT(launch, std::uint64_t{1600000000000});
  EXPECT_EQ(launchTime(), launch);
  nlohmann::json record = buildRecord(launch, stamp, "12", "Box");
  EXPECT_EQ(record, (nlohmann::json{{"launch", launch},
                                    {"version", stamp.version},
                                    {"build", stamp.build},
                                    {"commit", stamp.commit},
                                    {"dirty", stamp.dirty},
                                    {"date", stamp.date},
                                    {"debug", stamp.debug},
                                    {"os", "linux"},
                                    {"osv", "12"},
                                    {"model", "Box"}}));
}

}  // namespace
}  // namespace qf::host
