#pragma once
// One zine as the lists see it: what the store's listing gives for each
// folder (the card's fields under the entry's names), read once into plain
// values. The pictures themselves stay with the page; the lists only need
// to know whether there is one.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace qf::library {

struct LibraryEntry {
  std::string zid;
  std::string name;                 // n
  long long m = 0;                  // last save
  bool trashed = false;             // in Recently deleted (the list it came in)
  std::optional<long long> deleted; // since when, if the card says it validly
  std::optional<int> pages;         // inf.pages, when known
  std::string paper;                // inf.paper: paper names joined by ", "
  std::vector<std::string> folds;   // inf.folds
  bool thumb = false, cover = false;  // t, tc: a picture (or true) is there
};

// An entry from its JSON form ({zid, n, m, deleted?, inf?, t?, tc?}; t and
// tc may be the pictures or flags), from the live list or from Recently
// deleted. Throws qf::Error without a zid.
LibraryEntry libraryEntry(const nlohmann::json& e, bool trashed);
// Both lists of a listing as one.
std::vector<LibraryEntry> libraryEntries(const nlohmann::json& live, const nlohmann::json& trashed);

// A time field as a whole number of ms: a positive integer (or integral
// number) no larger than 2^53, else nothing.
std::optional<long long> timeField(const nlohmann::json& v);

}  // namespace qf::library
