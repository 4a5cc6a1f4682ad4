#pragma once
// For the command-line tests: a new zine folder of one fold in a folder of
// the test's own (named with the process id, as several runs share /tmp),
// made by `quirefold new` and removed afterwards.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "cli/cli.h"
#include "cli/command_outcome.h"

namespace qf::cli {

class ZineFolderTest : public ::testing::Test {
 protected:
  explicit ZineFolderTest(std::string fold) : fold_(std::move(fold)) {}
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("qf-cli-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    zine_ = dir_ / "zine";
    Outcome made = outcomeOf(runCli, {"new", "--fold", fold_, "--paper", "A5", "-o", zine_.string()});
    ASSERT_EQ(made.status, 0) << made.err;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  nlohmann::json manifest() {
    std::ifstream f(zine_ / "zine.json");
    std::stringstream s;
    s << f.rdbuf();
    return nlohmann::json::parse(s.str());
  }
  std::filesystem::path dir_, zine_;

 private:
  std::string fold_;
};

}  // namespace qf::cli
