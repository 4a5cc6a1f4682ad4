#include "engine/i18n/tx.h"

#include <gtest/gtest.h>

namespace qf {
namespace {

TEST(Tx, EnglishIsTheKey) {
  EXPECT_EQ(tx("Untitled zine"), "Untitled zine");
  EXPECT_EQ(tx(" photo selected"), " photo selected");
  EXPECT_EQ(tx("{0} of {1} shown on the Start screen", {"3", "11"}), "3 of 11 shown on the Start screen");
}

TEST(Tx, Placeholders) {
  struct Case {
    const char* text;
    const char* out;
  };
  const Case cases[] = {
      {"{0} copy {1}", "Beach copy 2"},
      {"{1}, {0} and {1} again", "2, Beach and 2 again"},
      {"sheet{1}", "sheet2"},
      {"  {0}  ", "  Beach  "},
      {"{2} is missing", " is missing"},
      {"{x} {} {0", "{x} {} {0"},
      {"{10}", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(fillPlaceholders(c.text, {"Beach", "2"}), c.out) << c.text;
}

class TxFrench : public ::testing::Test {
 protected:
  void SetUp() override {
    useTranslations("fr", {{"{0} copy {1}", "{0} copie {1}"}, {"photo selected", "photo sélectionnée"},
                           {"Opening", "Ouverture de"}});
  }
  void TearDown() override { useTranslations("en", {}); }
};

TEST_F(TxFrench, SurroundingSpaceComesBackAsWritten) {
  EXPECT_EQ(tx("{0} copy {1}", {"Beach", "2"}), "Beach copie 2");
  EXPECT_EQ(tx(" photo selected"), " photo sélectionnée");
  EXPECT_EQ(tx("Opening "), "Ouverture de ");
  EXPECT_EQ(tx("Not there"), "Not there");
  EXPECT_EQ(tx("42 %"), "42 %");
  EXPECT_EQ(txMissing(), (std::set<std::string, std::less<>>{"Not there"}));
}

}  // namespace
}  // namespace qf
