/*
 * Checks storing, reading and clearing the language in a temporary folder, and the tag rules with
 * their gettext form in a table. The first test is one sequence, in which the steps build on the
 * file the earlier ones left.
 */
#include "host/commands/os_lang.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace qf::host {
namespace {

namespace fs = std::filesystem;

TEST(OsLang, StoresReadsAndForgetsTheLanguage) {
  char pattern[] = "/tmp/qf-lang-XXXXXX";
  const fs::path dir = mkdtemp(pattern);
  const fs::path file = dir / "quirefold" / "os-lang";
  EXPECT_EQ(loadOsLang(file), std::nullopt);
  // The quirefold folder does not exist yet, so this also covers creating it.
  ASSERT_TRUE(storeOsLang(file, "fr"));
  EXPECT_EQ(loadOsLang(file), "fr");
  ASSERT_TRUE(storeOsLang(file, "en-GB"));
  EXPECT_EQ(loadOsLang(file), "en-GB");
  // null gives the choice back to the system.
  ASSERT_TRUE(storeOsLang(file, std::nullopt));
  EXPECT_FALSE(fs::exists(file));
  EXPECT_TRUE(storeOsLang(file, std::nullopt));
  // Nothing but a language tag is ever written, or believed when read.
  EXPECT_FALSE(storeOsLang(file, "fr\nLD_PRELOAD=x"));
  EXPECT_FALSE(fs::exists(file));
  // Written past storeOsLang, into the folder the earlier stores left, to show that reading checks
  // the tag itself.
  std::ofstream(file) << "../../etc\n";
  EXPECT_EQ(loadOsLang(file), std::nullopt);
  fs::remove_all(dir);
}

TEST(OsLang, KnowsLanguageTags) {
  struct Case {
    const char* lang;
    bool tag;
    const char* gettext;
  } cases[] = {{"fr", true, "fr"},       {"fr-FR", true, "fr_FR"}, {"pt_BR", true, "pt_BR"},
               {"zh-Hant-TW", true, "zh_Hant_TW"}, {"", false, ""}, {"1fr", false, ""},
               {"fr FR", false, ""},     {"fr:de", false, ""},     {"fr/..", false, ""}};
  for (const Case& c : cases) {
    EXPECT_EQ(isLanguageTag(c.lang), c.tag) << c.lang;
    if (c.tag) {
      EXPECT_EQ(gettextLanguage(c.lang), c.gettext);
    }
  }
}

}  // namespace
}  // namespace qf::host
