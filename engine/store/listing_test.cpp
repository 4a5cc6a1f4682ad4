/*
 * Checks the purge rule and the sorting of folders against a fixed `now`, so results do not depend
 * on the clock. The first test varies the deletion time and then the folder name; the second sends
 * a mixed set of folders through `listStore` and looks at its three lists.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/store/listing.h"

namespace qf::store {
namespace {

using nlohmann::json;

constexpr long long day = 86400000LL;
constexpr long long now = 1800000000000LL;

TEST(PurgeDue, OnlyLastingIdFoldersDeletedThirtyDaysAgo) {
  struct Case {
    const char* name;
    json deleted;
    bool want;
  };
  // The rows with unusual names all carry a time 40 days old, so the name alone makes them fail.
  // Likewise "zabc123" is a valid name, so in its rows the time decides.
  const Case cases[] = {
      {"zabc123", now - 30 * day, true},
      {"zabc123", now - 30 * day + 1, false},  // one millisecond short
      {"zabc123", now - 400 * day, true},
      {"zabc123", static_cast<double>(now - 31 * day), true},  // a whole number written as a float
      {"zabc123", now - 31 * day + 0.5, false},                // not a whole number
      {"zabc123", nullptr, false},
      {"zabc123", 0, false},
      {"zabc123", -5, false},
      {"zabc123", "1600000000000", false},
      {"zabc123", 9007199254740994.0, false},  // beyond the exactly representable range
      {"zABC", now - 40 * day, false},         // upper case: not a name the store gives
      {"z", now - 40 * day, false},
      {"notes", now - 40 * day, false},
      {".zabc", now - 40 * day, false},
      {"z../x", now - 40 * day, false},
  };
  for (const Case& c : cases) {
    json card = {{"n", "A"}};
    // A null in the table stands for a card without the `deleted` key.
    if (!c.deleted.is_null()) card["deleted"] = c.deleted;
    EXPECT_EQ(purgeDue(c.name, card, now), c.want) << c.name << " " << c.deleted.dump();
  }
}

TEST(ListStore, SortsLiveDeletedAndPurged) {
  // The folder zgone is one day old and stays listed as deleted; zold and zoldopen, at 31 days,
  // are past the limit. The cards of zbroken and zlist are not objects and .hidden starts with a
  // dot, so these three appear nowhere.
  std::vector<StoreFolder> folders = {
      {"zlive", {{"n", "Live"}, {"m", 5}, {"th", "data:t"}, {"tc", "data:c"}, {"inf", {{"sheets", 1}}}}},
      {"zgone", {{"n", "Gone"}, {"deleted", now - day}}},
      {"zold", {{"n", "Old"}, {"deleted", now - 31 * day}}},
      {"zoldopen", {{"n", "Old but open"}, {"deleted", now - 31 * day}}},
      {"zbroken", nullptr},
      {".hidden", {{"n", "Hidden"}}},
      {"zlist", json::array()},
  };
  // Being named here is all that sets zoldopen apart from zold, which is just as old.
  Listing l = listStore(folders, now, {"zoldopen"});
  ASSERT_EQ(l.live.size(), 1u);
  // Comparing the whole entry also checks the fallbacks and renamed fields: `deleted` and `source`
  // come back as null, `n` is repeated as `fn`, and `th` turns into `t`.
  EXPECT_EQ(l.live[0], (json{{"zid", "zlive"},
                             {"deleted", nullptr},
                             {"source", nullptr},
                             {"n", "Live"},
                             {"fn", "Live"},
                             {"m", 5},
                             {"t", "data:t"},
                             {"tc", "data:c"},
                             {"inf", {{"sheets", 1}}},
                             {"src", "z"}}));
  // Leaves zgone alone, since neither of the 31-day zines is listed, open or not.
  ASSERT_EQ(l.deleted.size(), 1u);
  EXPECT_EQ(l.deleted[0]["zid"], "zgone");
  // Due zines are never listed; an open one is kept on disk.
  EXPECT_EQ(l.purge, std::vector<std::string>{"zold"});
}

}  // namespace
}  // namespace qf::store
