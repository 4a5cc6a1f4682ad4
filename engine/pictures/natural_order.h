#pragma once
// The order people expect of file names: runs of digits compare as numbers
// (img2 before img10), letters without regard to case.
#include <string_view>

namespace qf::pictures {

// Negative, zero or positive as a sorts before, with or after b. Only
// identical texts compare equal: names that differ only in case or in
// leading zeros fall back to a plain comparison, so sorting is stable
// across runs whatever order the files came in.
int naturalCompare(std::string_view a, std::string_view b);

inline bool naturalLess(std::string_view a, std::string_view b) { return naturalCompare(a, b) < 0; }

}  // namespace qf::pictures
