#pragma once
// How the versions browser and File › Revert To name a version, in the
// interface language and the user's local time (the caller hands over the
// offset from UTC, as the engine knows no time zone).
#include <string>
#include <string_view>

namespace qf::store {

// "09:30".
std::string versionTimeOfDay(long long t, int tzMinutes);
// "Today", "Yesterday", else "Monday 14 December".
std::string versionDay(long long t, long long now, int tzMinutes);
// "Today, 09:30".
std::string versionDayTime(long long t, long long now, int tzMinutes);
// "2 sheets · 1 photo".
std::string versionSize(long long sheets, long long photos);
// Why it was taken ("when you opened it", …); an "auto" version gives its size.
std::string versionReason(std::string_view why, long long sheets, long long photos);
// The Revert To item: "When you opened it (09:30)" for an opening version,
// else its day and time.
std::string versionMenuLabel(std::string_view why, long long t, long long now, int tzMinutes);

}  // namespace qf::store
