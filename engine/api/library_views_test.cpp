/*
 * Checks the library views by feeding an Engine hand-built listings and comparing the cards it
 * returns. The first test passes every input in the call itself, including the clock, so ages such
 * as "3 min ago" come out the same on each run. The second works on engine state instead: it
 * starts a zine, reads its manifest, gives it an id and opens it again, and then asks which spread
 * to show.
 */
#include "engine/api/engine.h"
#include "engine/api/test_calls.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace qf {
namespace {

using nlohmann::json;
using testing::act;
using testing::view;

// Times are in milliseconds, so subtracting three minutes from now yields the "3 min ago" expected
// below.
constexpr long long now = 1797249600000, minute = 60000;

// Library entries as the store's listing gives them.
json entry(const std::string& zid, const std::string& name, long long m, json deleted = nullptr) {
  // A live entry keeps deleted as null; a deleted one carries the time of its deletion there,
  // apart from m.
  return {{"zid", zid}, {"n", name},  {"fn", name},       {"m", m},
          {"t", ""},    {"tc", "data:image/jpeg;base64,AA"}, {"deleted", deleted}, {"source", nullptr},
          {"src", "z"}, {"inf", {{"sheets", 1}, {"pages", 8}, {"folds", {"Eight-page mini"}}, {"paper", "A4"}}}};
}

TEST(LibraryViews, ShelfAndProjectsFromAListing) {
  Engine e;
  // The names differ in case and digits on purpose: sorting by name must put "trip 2" before "Trip
  // 10", which a plain character comparison would not.
  json live = {entry("za", "Trip 10", now - 3 * minute), entry("zb", "trip 2", now - minute)};
  json deleted = {entry("zc", "Old", now - 100 * minute, now - 2 * minute)};
  json shelf = view(e, "library.shelf",
                    {{"live", live}, {"spread", {{"key", "za"}, {"n", 5}, {"images", {"a", "b"}}, {"time", now}}},
                     {"now", now}, {"tz", 0}});
  ASSERT_EQ(shelf.size(), 2u) << shelf;
  EXPECT_EQ(shelf[0]["zid"], "za");
  // The spread's key matches za, so that card offers to resume at its n, page 5. The card for zb
  // has no spread and falls back to its cover.
  EXPECT_EQ(shelf[0]["button"], "Resume p. 5 →");
  EXPECT_EQ(shelf[0]["when"], "8 pages · 3 min ago");
  EXPECT_EQ(shelf[1]["picture"], "cover");
  EXPECT_FALSE(shelf[1].contains("button"));

  json page = view(e, "library.projects",
                   {{"live", live}, {"deleted", deleted}, {"group", "all"}, {"byName", true}, {"now", now}});
  ASSERT_EQ(page["cards"].size(), 2u) << page;
  EXPECT_EQ(page["cards"][0]["name"], "trip 2");
  EXPECT_EQ(page["cards"][0]["detail"], "A4 · Eight-page mini");
  // The counts cover every group, whichever one was asked for.
  EXPECT_EQ(page["counts"], (json{{"all", 2}, {"recent", 2}, {"deleted", 1}}));
  json gone = view(e, "library.projects", {{"live", live}, {"deleted", deleted}, {"group", "deleted"}, {"now", now}});
  // The age runs from the deletion two minutes ago, not from m, which lies 100 minutes back.
  EXPECT_EQ(gone["cards"][0]["when"], "8 pages · Deleted 2 min ago");
  EXPECT_EQ(gone["cards"][0]["title"], "Restore");
  EXPECT_TRUE(view(e, "library.projects", {{"live", live}, {"group", "bin"}, {"now", now}}).contains("error"));
}

TEST(LibraryViews, SpreadOfTheZineBeingEdited) {
  Engine e;
  EXPECT_TRUE(view(e, "library.spread").is_null());
  ASSERT_FALSE(act(e, {{"a", "zine.start"}, {"fold", "mini8"}, {"vi", 0}, {"paper", "A4"}, {"o", "p"}, {"name", "Trip"}})
                   .contains("error"));
  // Not in the store yet: nothing to come back to.
  EXPECT_TRUE(view(e, "library.spread").is_null());
  // Reopening the manifest with an id is what makes the zine count as kept in the library.
  json kept = view(e, "manifest", {{"now", now}});
  kept["id"] = "zk1";
  ASSERT_FALSE(act(e, {{"a", "zine.open"}, {"manifest", kept}}).contains("error"));
  json pages = view(e, "pages");
  // A page from the middle of the zine in view: its spread.
  json spread = view(e, "library.spread", {{"visible", 5}});
  EXPECT_EQ(spread["key"], "zk1");
  EXPECT_EQ(spread["n"], 5);
  ASSERT_EQ(spread["pages"].size(), 2u) << spread;
  // Page 5 is shown with page 4 on its left, and page 4 sits at index 3 of the reading order.
  EXPECT_EQ(spread["pages"][0]["number"], 4);
  EXPECT_EQ(spread["pages"][0]["panel"], pages[3]["panel"]);
  // The last page has no partner, so its spread holds a single page.
  EXPECT_EQ(view(e, "library.spread", {{"visible", pages.size()}})["pages"].size(), 1u);
  // With nothing in view and nothing selected: the first page of the side shown.
  json first = view(e, "library.spread");
  ASSERT_TRUE(first.is_object()) << first;
  EXPECT_GE(first["n"], 1);
}

}  // namespace
}  // namespace qf
