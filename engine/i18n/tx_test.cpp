/*
 * Checks tx and txTable against a JSON fixture of runs. Each run installs a language with or
 * without the table, translates its cases in turn, then compares the texts recorded as missing.
 * The translation table is shared by the whole process, so the order of these steps matters.
 */
#include "engine/i18n/tx.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/error.h"
#include "engine/i18n/tx_table.h"

namespace qf {
namespace {

using nlohmann::json;

json readFixture(const std::string& name) {
  std::ifstream in(std::string(QF_FIXTURE_DIR) + "/" + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return json::parse(s.str());
}

class TxCases : public ::testing::Test {
 protected:
  // Puts English back even when a case fails, so that no later test in the process sees this
  // table.
  void TearDown() override { useTranslations("en", TxTable{}); }
};

// The same cases the page's Tx runs: one behaviour on both sides.
TEST_F(TxCases, SharedTable) {
  const json fixture = readFixture("tx_cases.json");
  const TxTable table = txTable(fixture.at("table"));
  for (const json& run : fixture.at("runs")) {
    const std::string lang = run.at("lang");
    useTranslations(lang, run.at("table").get<bool>() ? table : TxTable{});
    for (const json& c : run.at("cases")) {
      std::string key;
      if (c.contains("parts")) {
        const json& parts = c.at("parts");
        // Rebuilds the key from its literal pieces with a numbered placeholder between neighbours:
        // three parts a, b, c give "a{0}b{1}c".
        for (size_t i = 0; i < parts.size(); ++i)
          key += (i ? "{" + std::to_string(i - 1) + "}" : std::string()) + parts[i].get<std::string>();
      } else {
        key = c.at("text");
      }
      std::string out;
      if (c.contains("args")) {
        std::vector<std::string> values;
        for (const json& a : c.at("args")) values.push_back(a.is_null() ? std::string() : a.get<std::string>());
        // fillPlaceholders takes a fixed list; the cases never give more than three values.
        ASSERT_LE(values.size(), 3u) << key;
        // Makes values[0] to values[2] exist; the real number of arguments is therefore read from
        // the fixture again, not from values.
        values.resize(3);
        const size_t n = c.at("args").size();
        if (n == 1) out = tx(key, {values[0]});
        if (n == 2) out = tx(key, {values[0], values[1]});
        if (n == 3) out = tx(key, {values[0], values[1], values[2]});
      } else {
        out = tx(key);
      }
      EXPECT_EQ(out, c.at("out").get<std::string>()) << lang << ": " << c.dump();
    }
    // useTranslations empties the missing set, so what it holds here comes from this run's cases
    // alone.
    const std::set<std::string, std::less<>> missing = run.at("missing").get<std::set<std::string, std::less<>>>();
    EXPECT_EQ(txMissing(), missing) << lang;
  }
}

TEST(TxTableJson, RefusesWhatIsNotATableOfTexts) {
  EXPECT_TRUE(txTable(json()).empty());
  EXPECT_EQ(txTable(json{{" Saved ", "Enregistré :"}}).at("Saved"), "Enregistré :");
  // The first two are not objects; the last two are objects whose value is a number or null
  // instead of a text.
  for (const json& bad : {json::array({"a"}), json("fr"), json{{"Saved", 1}}, json{{"Saved", nullptr}}})
    EXPECT_THROW(txTable(bad), Error) << bad.dump();
}

}  // namespace
}  // namespace qf
