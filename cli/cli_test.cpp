/*
 * Runs the catalogue commands and fold-guide through runCli and checks text, JSON, exit status and
 * error lines. The expected values are entries of the real fold and paper tables, so a change to
 * that data shows up here as well as a change to the printing. Text is mostly searched for
 * fragments, while usage mistakes are held to status 2 and a single line on err.
 */
#include "cli/cli.h"

#include <algorithm>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "cli/command_outcome.h"

namespace qf::cli {
namespace {

Outcome run(const std::vector<std::string>& args) { return outcomeOf(runCli, args); }

TEST(Cli, FoldsTextDrawsGridsTurnsCutsAndInstructions) {
  Outcome r = run({"folds"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("mini8 \xE2\x80\x94 Eight-page mini (landscape)"), std::string::npos);
  // The blanks matter: the arrow makes the column two wide, so turned cells are two blanks apart
  // and the upright ones in the next row three.
  EXPECT_NE(r.out.find("      5\xE2\x86\xBB  4\xE2\x86\xBB  3\xE2\x86\xBB  2\xE2\x86\xBB\n"), std::string::npos);
  EXPECT_NE(r.out.find("      6   7   8   1\n"), std::string::npos);
  EXPECT_NE(r.out.find("cut (1,1) \xE2\x80\x93 (3,1)"), std::string::npos);
  EXPECT_NE(r.out.find("Push the ends together until it forms a plus shape."), std::string::npos);
  EXPECT_NE(r.out.find("spine \xE2\x80\x94 Zine with a spine (portrait)"), std::string::npos);
  EXPECT_TRUE(r.err.empty());
}

TEST(Cli, JsonFormsAreTheCatalogue) {
  Outcome f = run({"folds", "--json"});
  ASSERT_EQ(f.status, 0);
  auto folds = nlohmann::json::parse(f.out);
  // The counts and indexes pin the catalogue's size and order: gatefold has to stay the fourth of
  // 11 folds.
  ASSERT_EQ(folds.size(), 11u);
  EXPECT_EQ(folds[3]["id"], "gatefold");
  EXPECT_EQ(folds[3]["v"][0]["s"][1]["cells"][1]["l"], "Back");

  Outcome p = run({"papers", "--json"});
  ASSERT_EQ(p.status, 0);
  auto papers = nlohmann::json::parse(p.out);
  ASSERT_EQ(papers.size(), 9u);
  // Compares the whole object, so an extra key in the paper's entry would fail as well as a
  // changed size.
  EXPECT_EQ(papers[8], (nlohmann::json{{"name", "Half Letter"}, {"w", 139.7}, {"h", 215.9}}));
}

// The folded stack from the shell: the mended double gate reads like a
// book, the tri-fold zig-zags, every page upright.
TEST(Cli, FoldGuideListsStepsThenTheLeaves) {
  Outcome d = run({"fold-guide", "dgate"});
  ASSERT_EQ(d.status, 0) << d.err;
  EXPECT_NE(d.out.find("4/5 Close it in half like a book, flaps inside.\n"), std::string::npos) << d.out;
  // Each line is one leaf with its two faces, and the number in brackets is the page's turn. All
  // are 0, which means upright.
  EXPECT_NE(d.out.find("Folded:\n  1. Cover L (0) / Ctr L (0)\n  2. L in (0) / L out (0)\n  3. R out (0) / R in (0)\n"
                       "  4. Ctr R (0) / Cover R (0)\n"),
            std::string::npos)
      << d.out;
  Outcome p = run({"fold-guide", "parallel", "--variant", "0", "--json"});
  ASSERT_EQ(p.status, 0) << p.err;
  auto leaves = nlohmann::json::parse(p.out)["leaves"];
  ASSERT_EQ(leaves.size(), 3u);
  EXPECT_EQ(leaves[0]["up"][0], (nlohmann::json{{"label", "1"}, {"turn", 0}}));
  EXPECT_EQ(leaves[2]["down"][0], (nlohmann::json{{"label", "4"}, {"turn", 0}}));
  // No fold, an unknown fold, a variant the fold does not have and a variant that is not a number:
  // each must be told in one line.
  for (auto args : std::vector<std::vector<std::string>>{
           {"fold-guide"}, {"fold-guide", "nope"}, {"fold-guide", "roll", "--variant", "2"}, {"fold-guide", "roll", "--variant", "x"}}) {
    Outcome r = run(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
}

TEST(Cli, PapersText) {
  Outcome r = run({"papers"});
  ASSERT_EQ(r.status, 0);
  // Seven blanks: the name column is as wide as Half Letter, 11, plus two, and Letter takes up six
  // of it.
  EXPECT_NE(r.out.find("Letter       215.9 \xC3\x97 279.4 mm\n"), std::string::npos) << r.out;
}

TEST(Cli, UsageMistakesAreStatusTwoWithOneLine) {
  // Covers an unknown option, a stray word, an unknown command and an empty command line, for
  // which runCli has no first argument to name.
  for (auto args : std::vector<std::vector<std::string>>{{"folds", "--xml"}, {"papers", "extra"}, {"nope"}, {}}) {
    Outcome r = run(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.out.empty());
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
}

TEST(Cli, KnowsItsCommandsAndTheUsageListsEach) {
  const std::string usage = cliUsage();
  for (const char* sub : {"folds", "papers", "new", "info", "render", "export"}) {
    EXPECT_TRUE(isCliCommand(sub)) << sub;
    // The blank after the name keeps a longer word from passing for the command.
    EXPECT_NE(usage.find(std::string("  quirefold ") + sub + " "), std::string::npos) << sub;
  }
  // "exports" differs from a real command by one letter, so a match by prefix would be caught.
  for (const char* other : {"serve", "", "--help", "exports"}) EXPECT_FALSE(isCliCommand(other)) << other;
}

}  // namespace
}  // namespace qf::cli
