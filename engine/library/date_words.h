#pragma once
// Dates as the lists and questions write them, in the interface language and
// in the user's local time. The engine has no clock and no time zone: the
// page hands over the time and its offset from UTC.
#include <optional>
#include <string>

namespace qf::library {

// A moment in local time.
struct LocalTime {
  int year, month, day, hour, minute;  // month 1 … 12
};

// `ms` (since 1970, UTC) seen at `tzMinutes` east of UTC.
LocalTime localTime(long long ms, int tzMinutes);

// "14 Dec", with the year ("14 Dec 2025") when it is not the year of `now`.
std::string dayMonth(long long ms, long long now, int tzMinutes);

// "14 Dec 2026, 09:30"; "?" without a time.
std::string dayMonthTime(std::optional<long long> ms, int tzMinutes);

}  // namespace qf::library
