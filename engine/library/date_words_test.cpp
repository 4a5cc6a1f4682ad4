/*
 * Pins the wording of ago and the date functions at the edges where it changes: a minute, an hour,
 * a day, a week and a new year. The expected words are English, so the translation table, shared
 * by the whole process, must be empty when these checks start.
 */
#include "engine/library/ago.h"
#include "engine/library/date_words.h"

#include <gtest/gtest.h>

#include "engine/i18n/tx.h"

namespace qf::library {
namespace {

constexpr long long minute = 60000, hour = 60 * minute, day = 24 * hour;
constexpr long long noon = 1797249600000;  // 14 Dec 2026, 12:00 UTC

TEST(Ago, Steps) {
  struct Case {
    std::optional<long long> t;
    const char* words;
  } cases[] = {
      {std::nullopt, ""},
      {noon + 5 * minute, "just now"},  // a clock set back: never "in 5 min"
      {noon - 59 * 1000, "just now"},
      {noon - 60 * 1000, "1 min ago"},
      {noon - 89 * 1000, "1 min ago"},
      {noon - 90 * 1000, "2 min ago"},
      {noon - 59 * minute, "59 min ago"},
      {noon - hour, "1 h ago"},
      {noon - 23 * hour - 40 * minute, "24 h ago"},
      {noon - day, "yesterday"},
      {noon - 2 * day, "2 days ago"},
      {noon - 6 * day - 13 * hour, "7 days ago"},
      {noon - 7 * day, "7 Dec"},
      {noon - 340 * day, "8 Jan"},
      {noon - 350 * day, "29 Dec 2025"},
  };
  // Prints -1 in the failure message for the case without a time.
  for (const auto& c : cases) EXPECT_EQ(ago(c.t, noon, 0), c.words) << (c.t ? *c.t : -1);
}

TEST(DateWords, LocalTimeAndLanguage) {
  // 23:30 UTC on 31 Dec 2026 is already 2027 an hour east.
  constexpr long long lateNight = 1798759800000;
  EXPECT_EQ(dayMonthTime(lateNight, 0), "31 Dec 2026, 23:30");
  EXPECT_EQ(dayMonthTime(lateNight, 60), "1 Jan 2027, 00:30");
  EXPECT_EQ(dayMonthTime(std::nullopt, 0), "?");
  EXPECT_EQ(dayMonth(lateNight, lateNight, 60), "1 Jan");
  // Five hours west of the epoch the local time is negative, and the year differs from that of
  // noon, so it is written out.
  EXPECT_EQ(dayMonth(0, noon, -300), "31 Dec 1969");

  useTranslations("fr", {{"Dec", "déc."}, {"{0} min ago", "il y a {0} min"}});
  EXPECT_EQ(dayMonth(noon - 7 * day, noon, 0), "7 déc.");
  EXPECT_EQ(ago(noon - 3 * minute, noon, 0), "il y a 3 min");
  // Restores English for the tests that run after this one in the same process.
  useTranslations("en", {});
}

}  // namespace
}  // namespace qf::library
