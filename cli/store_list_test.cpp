/*
 * Runs the store list command through runCli on a throwaway store and checks its output, status
 * and error text. The fixture makes an empty root for each test, and zine() puts a folder with a
 * card.json in it, taking the card as raw text so that a damaged one can be written too. The
 * listing tests name that root with --store, which keeps the user's own store out of the results.
 */
#include "cli/store_list.h"

#include <filesystem>
#include <fstream>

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

class StoreList : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("qf-store-list-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override { fs::remove_all(root_); }
  void zine(const std::string& zid, const std::string& card) {
    fs::create_directories(root_ / zid);
    std::ofstream(root_ / zid / "card.json") << card;
  }
  fs::path root_;
};

TEST_F(StoreList, LiveZinesNewestFirstWithoutTheDeletedTheDamagedAndLinks) {
  const long long now = nowMs();
  // One sheet here and two in the next card cover both the singular and the plural wording.
  zine("zold1", json{{"n", "Old"}, {"m", now - 86400000}, {"inf", {{"sheets", 1}, {"pages", 8}}}}.dump());
  zine("znew2", json{{"n", "Lisbon"}, {"m", now - 1000}, {"inf", {{"sheets", 2}, {"pages", 16}}}}.dump());
  zine("zgone3", json{{"n", "Gone"}, {"m", now}, {"deleted", now - 1000}}.dump());
  zine("zbad4", "{not json");
  // The link points at a good zine, so following it would list Lisbon twice and make the count 3.
  fs::create_directory_symlink(root_ / "znew2", root_ / "zlink5");

  const Outcome listed = run({"store", "list", "--json", "--store", root_.string()});
  ASSERT_EQ(listed.status, 0) << listed.err;
  const json j = json::parse(listed.out);
  ASSERT_EQ(j["zines"].size(), 2u) << j;
  EXPECT_EQ(j["zines"][0], (json{{"name", "Lisbon"}, {"id", "znew2"}, {"sheets", 2}, {"pages", 16}, {"saved", now - 1000}}));
  EXPECT_EQ(j["zines"][1]["id"], "zold1");
  EXPECT_EQ(j["deleted"], 1);

  const Outcome text = run({"store", "list", "--store", root_.string()});
  ASSERT_EQ(text.status, 0) << text.err;
  // Position 0 means that nothing is printed before the newest zine.
  EXPECT_EQ(text.out.find("Lisbon  znew2  2 sheets, 16 pages, saved "), 0u) << text.out;
  EXPECT_NE(text.out.find("Old  zold1  1 sheet, 8 pages, saved "), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("1 in Recently deleted"), std::string::npos) << text.out;
}

TEST_F(StoreList, AStoreNotMadeYetIsEmptyAndMistakesShowTheUsage) {
  const Outcome empty = run({"store", "list", "--store", (root_ / "none").string()});
  EXPECT_EQ(empty.status, 0) << empty.err;
  EXPECT_NE(empty.out.find("No zines in "), std::string::npos);
  // In turn: no subcommand, a wrong one, an unknown option, and an option without its value.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"store"}, {"store", "show"}, {"store", "list", "--shiny"}, {"store", "list", "--store"}}) {
    const Outcome r = run(args);
    EXPECT_EQ(r.status, 2) << args.back();
    EXPECT_NE(r.err.find("usage: quirefold store list"), std::string::npos) << r.err;
  }
}

}  // namespace
}  // namespace qf::cli
