/*
 * Checks the version rules and the wording against fixed times, so that no result hangs on the
 * machine's clock or time zone. The pruning cases run through one table of ages, turned into times
 * before each call. Small manifests written as JSON literals feed the comparing and counting
 * functions, and the wording test compares whole English strings.
 */
#include "engine/store/versions.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/i18n/tx.h"
#include "engine/store/version_words.h"

namespace qf::store {
namespace {

using nlohmann::json;

constexpr long long kDay = 86400000;
constexpr long long kNow = 1790000000000;

TEST(Versions, PruningKeepsTwentyNoneOlderThanThirtyDaysAndAlwaysTheNewest) {
  struct Case {
    const char* what;
    std::vector<long long> ages;  // ms before kNow
    // Listed from the youngest age up, since versionsToPrune returns newest first and the vectors
    // are compared element by element.
    std::vector<long long> pruned;
  };
  std::vector<long long> twenty;
  for (long long i = 0; i < 20; ++i) twenty.push_back(i * 1000);
  std::vector<long long> twentyOne = twenty;
  // At 20000 ms old this one has index 20 after sorting, the first past the limit.
  twentyOne.push_back(20 * 1000);
  const Case cases[] = {
      {"a few recent ones stay", {0, 1000, 2 * kDay}, {}},
      {"twenty stay", twenty, {}},
      {"the twenty-first goes, the oldest", twentyOne, {20 * 1000}},
      {"older than thirty days goes", {0, 30 * kDay, 31 * kDay}, {31 * kDay}},
      {"exactly thirty days stays", {0, 30 * kDay}, {}},
      {"the newest stays however old", {40 * kDay, 41 * kDay}, {41 * kDay}},
      {"a tie counts once", {0, 0, 1000}, {}},
  };
  for (const Case& c : cases) {
    std::vector<long long> times;
    for (long long a : c.ages) times.push_back(kNow - a);
    std::vector<long long> want;
    for (long long a : c.pruned) want.push_back(kNow - a);
    EXPECT_EQ(versionsToPrune(times, kNow), want) << c.what;
  }
}

TEST(Versions, OnlyDigitsDotJsonAreVersionFiles) {
  EXPECT_EQ(versionFileTime("1790000000000.json"), 1790000000000LL);
  // The names fail on, in turn: the ending, a letter, no digits, capitals in the extension, a
  // space, a sign, seventeen digits and no extension.
  for (const char* name : {"1790000000000.json.tmp", "x1.json", ".json", "12.JSON", "1 2.json", "-1.json",
                           "12345678901234567.json", "123"})
    EXPECT_FALSE(versionFileTime(name)) << name;
}

TEST(Versions, SameContentsLooksAtNameSheetsLookAndPhotoFilesOnly) {
  const json base = {{"name", "Trip"}, {"saved", 1}, {"docs", {{{"f", "mini8"}}}},
                     {"bank", {{{"id", "a"}, {"f", "a.jpg"}, {"t", "thumb"}}}}};
  // Neither "saved" nor a photo's "t" is among the compared parts, so both may change.
  json later = base;
  later["saved"] = 2;
  later["bank"][0]["t"] = "another thumbnail";
  EXPECT_TRUE(sameVersionContents(base, later));
  // base has no "fx", so for that key null is compared with "other".
  for (const char* key : {"name", "docs", "fx", "bank"}) {
    json changed = base;
    if (std::string(key) == "bank")
      changed["bank"][0]["f"] = "b.jpg";
    else
      changed[key] = "other";
    EXPECT_FALSE(sameVersionContents(base, changed)) << key;
  }
  EXPECT_FALSE(sameVersionContents(nullptr, nullptr));
}

TEST(Versions, ClockAndSidesPerSheet) {
  // The two calls sit on either side of the limit: one ms short of thirty minutes, then exactly
  // thirty.
  EXPECT_FALSE(autoVersionDue(kNow, kNow + kAutoVersionEveryMs - 1));
  EXPECT_TRUE(autoVersionDue(kNow, kNow + kAutoVersionEveryMs));
  // The second sheet names an unknown fold and the third a variant out of range; both fall back to
  // one side.
  const json man = {{"docs", {{{"f", "mini8"}, {"vi", 0}}, {{"f", "nofold"}}, {{"f", "mini8"}, {"vi", 99}}}}};
  std::vector<size_t> sides = versionSheetSides(man);
  ASSERT_EQ(sides.size(), 3u);
  EXPECT_EQ(sides[1], 1u);
  EXPECT_EQ(sides[2], 1u);
  // A JSON string is not an object, so there are no sheets to list.
  EXPECT_EQ(versionSheetSides("broken"), std::vector<size_t>{});
}

TEST(Versions, ARecordOfAManifestCountsItsSheetsAndPhotos) {
  // The manifest has no id of its own; the one checked below comes from the second argument.
  json v = versionOfManifest({{"name", "Trip"}, {"docs", {1, 2}}, {"bank", {1}}}, "zabc", "restore", kNow);
  EXPECT_EQ(v["t"], kNow);
  EXPECT_EQ(v["why"], "restore");
  EXPECT_EQ(v["n"], "Trip");
  EXPECT_EQ(v["ns"], 2);
  EXPECT_EQ(v["np"], 1);
  EXPECT_EQ(v["pics"], json::array());
  EXPECT_EQ(v["man"]["id"], "zabc");
}

TEST(VersionWords, DaysTimesAndReasons) {
  // The expected strings are the English source texts, so the language is set before the first
  // wording call.
  useTranslations("en", {});
  const int tz = 60;  // an hour east of UTC
  // The remainder is 51200000, so the subtraction gives midnight UTC, 1789948800000; eleven hours
  // later it is 12:00 one hour east.
  const long long noon = 1790000000000 - 1790000000000 % kDay + 11 * 3600000;  // 12:00 local
  EXPECT_EQ(versionTimeOfDay(noon, tz), "12:00");
  EXPECT_EQ(versionDay(noon, noon + 3600000, tz), "Today");
  EXPECT_EQ(versionDay(noon, noon + kDay, tz), "Yesterday");
  // Local midnight turns the day: 23:30 is yesterday at 00:30, though both fall on one day in UTC.
  EXPECT_EQ(versionDay(noon - 12 * 3600000 - 1800000, noon - 11 * 3600000 - 1800000, tz), "Yesterday");
  // Three days back is past "Yesterday". The local day is 20717, and (20717 % 7 + 10) % 7 = 14 % 7
  // = 0, Monday.
  EXPECT_EQ(versionDay(noon, noon + 3 * kDay, tz), "Monday 21 September");
  EXPECT_EQ(versionDayTime(noon, noon, tz), "Today, 12:00");
  EXPECT_EQ(versionReason("auto", 1, 3), "1 sheet · 3 photos");
  // The counts play no part in this reason.
  EXPECT_EQ(versionReason("fill", 1, 3), "before Fill");
  EXPECT_EQ(versionMenuLabel("open", noon, noon, tz), "When you opened it (12:00)");
  EXPECT_EQ(versionMenuLabel("auto", noon, noon, tz), "Today, 12:00");
}

}  // namespace
}  // namespace qf::store
