/*
 * Puts a version's time, reason and counts into the words shown for it, looked up through tx. The
 * day word comes from comparing local day numbers, while the date and the clock time come from
 * library::localTime with the same offset, so both must be given the same tzMinutes.
 * versionDayTime and versionMenuLabel only join what the smaller functions return.
 */
#include "engine/store/version_words.h"

#include "engine/i18n/tx.h"
#include "engine/library/date_words.h"

namespace qf::store {

namespace {

constexpr long long msPerDay = 86400000;
constexpr long long msPerMinute = 60000;

std::string twoDigits(int v) { return (v < 10 ? "0" : "") + std::to_string(v); }

// Rounds down where plain division rounds toward zero, so times before 1970 fall on the right day:
// -1 ms divided by a day gives -1, not 0.
long long floorDiv(long long a, long long b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }

// Days since 1970 in local time, so "Yesterday" turns at local midnight.
long long localDay(long long t, int tzMinutes) { return floorDiv(t + tzMinutes * msPerMinute, msPerDay); }

// Day 0 gives (0 + 7 + 3) % 7 = 3, Thursday. The added 7 keeps the index from going negative, as %
// keeps the sign of a negative day: -1 gives 9 % 7 = 2, Wednesday.
std::string weekdayWord(long long day) {
  // 1970-01-01 was a Thursday.
  switch (((day % 7) + 7 + 3) % 7) {
    case 0: return tx("Monday");
    case 1: return tx("Tuesday");
    case 2: return tx("Wednesday");
    case 3: return tx("Thursday");
    case 4: return tx("Friday");
    case 5: return tx("Saturday");
    default: return tx("Sunday");
  }
}

std::string monthWord(int month) {
  switch (month) {
    case 1: return tx("January");
    case 2: return tx("February");
    case 3: return tx("March");
    case 4: return tx("April");
    case 5: return tx("May");
    case 6: return tx("June");
    case 7: return tx("July");
    case 8: return tx("August");
    case 9: return tx("September");
    case 10: return tx("October");
    case 11: return tx("November");
    default: return tx("December");
  }
}

}  // namespace

std::string versionTimeOfDay(long long t, int tzMinutes) {
  library::LocalTime l = library::localTime(t, tzMinutes);
  return twoDigits(l.hour) + ":" + twoDigits(l.minute);
}

std::string versionDay(long long t, long long now, int tzMinutes) {
  long long day = localDay(t, tzMinutes);
  long long today = localDay(now, tzMinutes);
  if (day == today) return tx("Today");
  if (day == today - 1) return tx("Yesterday");
  library::LocalTime l = library::localTime(t, tzMinutes);
  // Every other day, one later than today included, gets its date, without a year.
  return weekdayWord(day) + " " + std::to_string(l.day) + " " + monthWord(l.month);
}

std::string versionDayTime(long long t, long long now, int tzMinutes) {
  return versionDay(t, now, tzMinutes) + ", " + versionTimeOfDay(t, tzMinutes);
}

std::string versionSize(long long sheets, long long photos) {
  std::string s = sheets == 1 ? tx("1 sheet") : tx("{0} sheets", {std::to_string(sheets)});
  std::string p = photos == 1 ? tx("1 photo") : tx("{0} photos", {std::to_string(photos)});
  return s + " · " + p;
}

std::string versionReason(std::string_view why, long long sheets, long long photos) {
  if (why == "open") return tx("when you opened it");
  if (why == "fill") return tx("before Fill");
  if (why == "fx") return tx("before you applied a filter to every photo");
  if (why == "restore") return tx("before you restored a version");
  // "auto" ends here, and so does a reason not listed above.
  return versionSize(sheets, photos);
}

std::string versionMenuLabel(std::string_view why, long long t, long long now, int tzMinutes) {
  if (why == "open") return tx("When you opened it ({0})", {versionTimeOfDay(t, tzMinutes)});
  return versionDayTime(t, now, tzMinutes);
}

}  // namespace qf::store
