#pragma once
// The order of zine names in the lists: as a reader expects, whatever the
// case or the accents, with numbers compared by value ("Trip 2" before
// "Trip 10", "été" beside "ete").
#include <string_view>

namespace qf::library {

// Negative, zero or positive; only identical names compare equal, so the
// order is the same in every run.
int nameCompare(std::string_view a, std::string_view b);

}  // namespace qf::library
