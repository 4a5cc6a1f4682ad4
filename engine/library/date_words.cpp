/*
 * Turns a UTC time in milliseconds into local calendar fields by integer arithmetic, then into
 * words. The offset is added before the split into days, so the date and the clock time both
 * belong to the local day. Month names go through tx on each call and follow the language in use.
 */
#include "engine/library/date_words.h"

#include "engine/i18n/tx.h"

namespace qf::library {

namespace {

constexpr long long msPerMinute = 60000;
constexpr long long minutesPerDay = 1440;

// Rounds down, where plain division rounds towards zero. Times before 1970 need this: minute -300
// gives day -1 and leaves 1140 minutes, which is 19:00 on 31 Dec 1969.
long long floorDiv(long long a, long long b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }

std::string monthWord(int month) {
  switch (month) {
    case 1: return tx("Jan");
    case 2: return tx("Feb");
    case 3: return tx("Mar");
    case 4: return tx("Apr");
    case 5: return tx("May");
    case 6: return tx("Jun");
    case 7: return tx("Jul");
    case 8: return tx("Aug");
    case 9: return tx("Sep");
    case 10: return tx("Oct");
    case 11: return tx("Nov");
    default: return tx("Dec");
  }
}

std::string twoDigits(int v) { return (v < 10 ? "0" : "") + std::to_string(v); }

}  // namespace

LocalTime localTime(long long ms, int tzMinutes) {
  long long minutes = floorDiv(ms, msPerMinute) + tzMinutes;
  long long days = floorDiv(minutes, minutesPerDay);
  int inDay = static_cast<int>(minutes - days * minutesPerDay);
  // Civil date from days since 1970-01-01 (Howard Hinnant's algorithm).
  long long z = days + 719468;
  long long era = floorDiv(z, 146097);
  long long doe = z - era * 146097;
  long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  long long mp = (5 * doy + 2) / 153;
  int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  // The computed year begins in March, so that a leap day falls at its end. mp 0 is March and mp
  // 10 is January; January and February therefore belong to the next calendar year.
  int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  int year = static_cast<int>(yoe + era * 400 + (month <= 2));
  return {year, month, day, inDay / 60, inDay % 60};
}

std::string dayMonth(long long ms, long long now, int tzMinutes) {
  LocalTime t = localTime(ms, tzMinutes);
  std::string words = std::to_string(t.day) + " " + monthWord(t.month);
  // Both years are taken at the same offset, so the comparison is between local years.
  if (t.year != localTime(now, tzMinutes).year) words += " " + std::to_string(t.year);
  return words;
}

std::string dayMonthTime(std::optional<long long> ms, int tzMinutes) {
  if (!ms) return "?";
  LocalTime t = localTime(*ms, tzMinutes);
  return std::to_string(t.day) + " " + monthWord(t.month) + " " + std::to_string(t.year) + ", " + twoDigits(t.hour) +
         ":" + twoDigits(t.minute);
}

}  // namespace qf::library
