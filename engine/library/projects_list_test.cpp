/*
 * Checks the Projects list, the name comparison and the lines on a card against fixed times, so no
 * result depends on the clock. entry builds the zines, and names turns the returned indices back
 * into names so that the expectations can be read.
 */
#include "engine/library/projects_list.h"

#include <gtest/gtest.h>

#include "engine/library/card_lines.h"
#include "engine/library/name_order.h"

namespace qf::library {
namespace {

constexpr long long now = 1797249600000, day = 86400000;

// A deletion time also marks the entry as trashed, so the two cannot disagree here.
LibraryEntry entry(const char* name, long long m, std::optional<long long> deleted = std::nullopt) {
  LibraryEntry e;
  e.trashed = deleted.has_value();
  e.zid = std::string("z") + name;
  e.name = name;
  e.m = m;
  e.deleted = deleted;
  return e;
}

std::vector<std::string> names(const std::vector<LibraryEntry>& entries, const ProjectsList& list) {
  std::vector<std::string> out;
  for (size_t i : list.shown) out.push_back(entries[i].name);
  return out;
}

TEST(ProjectsList, GroupsSearchAndOrder) {
  // Six live zines, newest first, and two deleted ones. Gone too was deleted after Gone, so it
  // leads its group although it is listed later.
  std::vector<LibraryEntry> entries = {
      entry("Trip 10", now - 1 * day), entry("trip 2", now - 2 * day),     entry("Été", now - 3 * day),
      entry("Zines", now - 4 * day),   entry("ete bis", now - 5 * day),    entry("Old", now - 6 * day),
      entry("Gone", now - 9 * day, now - 3 * day), entry("Gone too", now - 9 * day, now - 1 * day)};
  // The recent search for "old" finds nothing because Old is the sixth zine, outside the first
  // five. "ÉT" matches Été but not ete bis: the search ignores case, not accents.
  struct Case {
    ProjectsQuery query;
    std::vector<std::string> shown;
    const char* empty;
  } cases[] = {
      {{Group::all, "", false}, {"Trip 10", "trip 2", "Été", "Zines", "ete bis", "Old"}, ""},
      {{Group::recent, "", false}, {"Trip 10", "trip 2", "Été", "Zines", "ete bis"}, ""},
      {{Group::deleted, "", false}, {"Gone too", "Gone"}, ""},
      {{Group::all, "", true}, {"Été", "ete bis", "Old", "trip 2", "Trip 10", "Zines"}, ""},
      {{Group::all, " TRIP ", false}, {"Trip 10", "trip 2"}, ""},
      {{Group::all, "ÉT", false}, {"Été"}, ""},
      {{Group::recent, "old", false}, {}, "Nothing matches that search."},
      {{Group::deleted, "trip", false}, {}, "Nothing matches that search."},
  };
  for (const auto& c : cases) {
    ProjectsList list = projectsList(entries, c.query);
    EXPECT_EQ(names(entries, list), c.shown) << c.query.search;
    EXPECT_EQ(list.empty, c.empty) << c.query.search;
    // The counts cover the whole groups, so they are the same for every query.
    EXPECT_EQ(list.all, 6u);
    EXPECT_EQ(list.recent, 5u);
    EXPECT_EQ(list.deleted, 2u);
  }
  EXPECT_EQ(projectsList({}, {Group::all, "", false}).empty, "No zines yet");
  EXPECT_EQ(projectsList({}, {Group::deleted, "", false}).empty, "No recently deleted zines.");
}

TEST(ProjectsList, NameOrder) {
  EXPECT_LT(nameCompare("Zine 9", "zine 10"), 0);
  // With case and accents set aside, "ecole" is the start of "ecole 2" and comes first.
  EXPECT_LT(nameCompare("école", "Ecole 2"), 0);
  EXPECT_LT(nameCompare("Œuf", "Pain"), 0);
  EXPECT_NE(nameCompare("Zine", "zine"), 0);  // a total order
}

TEST(CardLines, WhenAndDetail) {
  LibraryEntry e = entry("Trip", now - 3 * 60000);
  EXPECT_EQ(cardWhen(e, now, 0), "3 min ago");
  e.pages = 8;
  EXPECT_EQ(cardWhen(e, now, 0), "8 pages · 3 min ago");
  e.trashed = true;
  e.deleted = now - 2 * day;
  EXPECT_EQ(cardWhen(e, now, 0), "8 pages · Deleted 2 days ago");
  e.paper = "A4, Letter";
  e.folds = {"Eight-page mini", "Accordion"};
  EXPECT_EQ(cardDetail(e), "A4, Letter · Eight-page mini + Accordion");
  // Without a paper the separator goes too.
  e.paper.clear();
  EXPECT_EQ(cardDetail(e), "Eight-page mini + Accordion");
  EXPECT_EQ(cardDetail(entry("x", now)), "");
}

}  // namespace
}  // namespace qf::library
