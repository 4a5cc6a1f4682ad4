/*
 * Chooses the wording by the exact time elapsed and rounds only the number shown, so 23 h 40 min
 * is still under a day and reads "24 h ago". "Yesterday" means 24 to 48 hours, whatever the
 * calendar says; the time zone matters only for dayMonth.
 */
#include "engine/library/ago.h"

#include <cmath>

#include "engine/i18n/tx.h"
#include "engine/library/date_words.h"

namespace qf::library {

namespace {

constexpr double second = 1000, minute = 60 * second, hour = 60 * minute, day = 24 * hour;

std::string rounded(double v) { return std::to_string(static_cast<long long>(std::llround(v))); }

}  // namespace

std::string ago(std::optional<long long> t, long long now, int tzMinutes) {
  if (!t || *t <= 0) return {};
  double d = static_cast<double>(now - *t);
  if (d < minute) return tx("just now");
  if (d < hour) return tx("{0} min ago", {rounded(d / minute)});
  if (d < day) return tx("{0} h ago", {rounded(d / hour)});
  if (d < 2 * day) return tx("yesterday");
  if (d < 7 * day) return tx("{0} days ago", {rounded(d / day)});
  return dayMonth(*t, now, tzMinutes);
}

}  // namespace qf::library
