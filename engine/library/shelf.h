#pragma once
// The start page's "Jump back in" shelf: which zines it shows, in which
// order, and whether its lead card resumes the spread last worked on.
#include <optional>
#include <string>
#include <vector>

#include "engine/library/library_entry.h"

namespace qf::library {

// The remembered spread, as kept under homeSpread.
struct RememberedSpread {
  std::string key;   // the zine's lasting id (or, for a zine with only a file, its path)
  int n = 0;         // the page in view, from 1
  bool images = false;
  long long time = 0;
};

// What a shelf card shows.
enum class ShelfPicture { spread, cover, thumb, letter };

struct ShelfCard {
  size_t entry = 0;  // index into the entries given
  ShelfPicture picture = ShelfPicture::letter;
  std::string when;  // under the name: the relative time, on the lead after "{0} pages · "
  // The lead only.
  bool resume = false;
  int page = 0;        // the page to resume at
  std::string label;   // "Last open" or "Recent"
  std::string button;  // "Resume p. {0} →" or "Open"
};

// The first four entries, newest first (an entry's time is its last save, or
// the remembered spread's time when that is later and it is that zine's);
// the first is the lead. The lead resumes when it is the spread's zine, the
// spread has pictures and its page still exists (when the page count is
// known). Entries in Recently deleted are not shown.
std::vector<ShelfCard> shelfCards(const std::vector<LibraryEntry>& entries, const std::optional<RememberedSpread>& spread,
                                  long long now, int tzMinutes);

}  // namespace qf::library
