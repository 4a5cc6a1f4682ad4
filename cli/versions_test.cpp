/*
 * Runs the versions command through runCli on a store with one zine, zabc, and checks the list, a
 * restore and the refusals. The fixture writes zine.json and card.json for a zine named Trip now,
 * and version() adds files to its v folder. After a restore the test reads zine.json from disk
 * again, so it checks what was written and not just what was printed.
 */
#include "cli/versions.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "cli/cli.h"
#include "cli/command_outcome.h"
#include "cli/system_input.h"

namespace qf::cli {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

Outcome run(const std::vector<std::string>& args) { return outcomeOf(runCli, args); }

// Has one empty docs entry and a bank entry for each file, so a.jpg gets the id ia.jpg. version()
// takes its photo count from the size of this bank.
json manifest(const std::string& name, std::vector<std::string> files) {
  json bank = json::array();
  for (const std::string& f : files) bank.push_back({{"id", "i" + f}, {"name", f}, {"f", f}});
  return {{"qz", 3}, {"name", name}, {"docs", json::array({json::object()})}, {"bank", bank}};
}

// A missing or damaged file makes parse throw, which fails the test.
json readJson(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return json::parse(s.str());
}

class Versions : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("qf-versions-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    dir_ = root_ / "zabc";
    fs::create_directories(dir_ / "v");
    std::ofstream(dir_ / "zine.json") << manifest("Trip now", {"a.jpg"}).dump();
    std::ofstream(dir_ / "card.json") << json{{"n", "Trip now"}}.dump();
  }
  void TearDown() override { fs::remove_all(root_); }
  // t is both the file's name and the time inside; the list is ordered by the name.
  void version(long long t, const char* why, const json& man) {
    std::ofstream(dir_ / "v" / (std::to_string(t) + ".json"))
        << json{{"t", t}, {"why", why}, {"n", man["name"]}, {"ns", 1}, {"np", man["bank"].size()}, {"pics", {""}},
                {"man", man}}
               .dump();
  }
  fs::path root_, dir_;
};

TEST_F(Versions, ListsNewestFirstAndLeavesOutWhatIsNoVersion) {
  const long long now = nowMs();
  version(now - 2000, "open", manifest("Trip", {"a.jpg"}));
  version(now - 1000, "fill", manifest("Trip", {"a.jpg", "b.jpg"}));
  std::ofstream(dir_ / "v" / "notes.json") << "{}";
  // Its name carries the newest time, so it would be the first row if broken text were let
  // through.
  std::ofstream(dir_ / "v" / (std::to_string(now) + ".json")) << "{broken";
  Outcome listed = run({"versions", "zabc", "--json", "--store", root_.string()});
  ASSERT_EQ(listed.status, 0) << listed.err;
  json rows = json::parse(listed.out)["versions"];
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0]["why"], "fill");
  EXPECT_EQ(rows[0]["photos"], 2);
  EXPECT_EQ(rows[1]["why"], "open");
  EXPECT_NE(listed.err.find("left out"), std::string::npos);  // the damaged one is told, not listed

  Outcome text = run({"versions", "Trip now", "--store", root_.string()});  // by its name too
  ASSERT_EQ(text.status, 0) << text.err;
  EXPECT_NE(text.out.find("1  Today, "), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("before Fill"), std::string::npos);
}

TEST_F(Versions, RestoreKeepsTheZineAsItWasAsAVersionFirst) {
  const long long now = nowMs();
  version(now - 5000, "auto", manifest("Trip", {"a.jpg", "gone.jpg"}));
  Outcome done = run({"versions", dir_.string(), "--restore", "1"});
  ASSERT_EQ(done.status, 0) << done.err;
  json zine = readJson(dir_ / "zine.json");
  EXPECT_EQ(zine["name"], "Trip");
  EXPECT_EQ(zine["id"], "zabc");
  EXPECT_EQ(zine["bank"].size(), 2u);

  Outcome listed = run({"versions", dir_.string(), "--json"});
  json rows = json::parse(listed.out)["versions"];
  // One version was made above and one by the restore, whose contents differ from the older one
  // and so aren't dropped as a repeat.
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0]["why"], "restore");
  EXPECT_EQ(rows[0]["name"], "Trip now");
  // Restoring that one brings back the state before the first restore.
  ASSERT_EQ(run({"versions", dir_.string(), "--restore", "1"}).status, 0);
  EXPECT_EQ(readJson(dir_ / "zine.json")["name"], "Trip now");
}

TEST_F(Versions, RefusesWhatItCannotDo) {
  // Status 2 is for arguments that break the usage, 1 for a well-formed request that can't be met.
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* says;
  };
  const std::string store = root_.string();
  // 0 fails by its range and x by its digits, yet both get the same message. 3 is a valid number,
  // refused only once the versions are counted. The unknown option needs no --store, as options
  // are checked before a store is looked at.
  const Case cases[] = {
      {{"versions"}, 2, "usage"},
      {{"versions", "zabc", "--restore", "0", "--store", store}, 2, "from 1"},
      {{"versions", "zabc", "--restore", "x", "--store", store}, 2, "from 1"},
      {{"versions", "zabc", "--shiny"}, 2, "unknown option"},
      {{"versions", "zabc", "--restore", "3", "--store", store}, 1, "has 0 versions"},
      {{"versions", "nobody", "--store", store}, 1, "no zine nobody"},
  };
  for (const Case& c : cases) {
    Outcome o = run(c.args);
    EXPECT_EQ(o.status, c.status) << c.args.back();
    EXPECT_NE(o.err.find(c.says), std::string::npos) << o.err;
  }
}

}  // namespace
}  // namespace qf::cli
