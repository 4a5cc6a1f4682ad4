#pragma once
// The words on a zine's card in the lists.
#include <string>

#include "engine/library/library_entry.h"

namespace qf::library {

// "{0} pages" when the count is known and the relative time of the last save
// (for a zine in Recently deleted, "Deleted {0}" with the time of deletion),
// joined by " · ".
std::string cardWhen(const LibraryEntry& e, long long now, int tzMinutes);

// The paper and the fold names (each in the interface language, joined by
// " + "), joined by " · ".
std::string cardDetail(const LibraryEntry& e);

// "{0} pages" when the count is known, else nothing.
std::string pagesWords(const LibraryEntry& e);

}  // namespace qf::library
