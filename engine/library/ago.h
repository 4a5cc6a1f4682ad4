#pragma once
// How long ago something happened, in the words the lists use.
#include <optional>
#include <string>

namespace qf::library {

// Nothing without a time; "just now" under a minute (and for times ahead of
// `now`, as a clock set back makes them); then "{0} min ago", "{0} h ago",
// "yesterday", "{0} days ago" (each rounded); from a week on the day and
// short month (dayMonth).
std::string ago(std::optional<long long> t, long long now, int tzMinutes);

}  // namespace qf::library
