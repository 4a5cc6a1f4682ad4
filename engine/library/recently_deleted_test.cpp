/*
 * Tests the card changes of deleting and restoring, the rename in manifest and card, and the .zine
 * file name, all on values in memory.
 */
#include "engine/library/recently_deleted.h"

#include <gtest/gtest.h>

#include "engine/error.h"

#include "engine/library/library_rename.h"
#include "engine/library/zine_file_name.h"

namespace qf::library {
namespace {

using nlohmann::json;

constexpr long long day = 86400000, t0 = 1797249600000;

TEST(RecentlyDeleted, TrashAndRestore) {
  json card = {{"n", "Trip"}, {"m", t0}};
  json trashed = trashedCard(card, t0 + day);
  EXPECT_EQ(trashed["deleted"], t0 + day);
  EXPECT_EQ(trashedCard(trashed, t0 + 5 * day)["deleted"], t0 + day);  // deleting again keeps the first time
  json back = restoredCard(trashed, t0 + 6 * day);
  EXPECT_FALSE(back.contains("deleted"));
  EXPECT_EQ(back["m"], t0 + 6 * day);
  EXPECT_EQ(back["n"], "Trip");
  // An array is valid JSON but not a card, so checkCard refuses it.
  EXPECT_THROW(trashedCard(json::array(), t0), Error);
}

TEST(LibraryRename, OnDisk) {
  EXPECT_EQ(renameTo("  Sea  ", "Trip"), "Sea");
  // The name is trimmed before it is compared, so a trailing space is no rename.
  EXPECT_EQ(renameTo("Trip ", "Trip"), "");
  EXPECT_EQ(renameTo("   ", "Trip"), "");
  // Each sheet needs its own double braces to become an object; with one pair fewer, docs would be
  // a single object rather than an array.
  json manifest = {{"name", "Trip"}, {"saved", 1}, {"docs", {{{"name", "Trip"}}, {{"name", "Trip"}}}}};
  json card = {{"n", "Trip"}, {"m", 1}, {"th", ""}};
  renameStored(manifest, card, "Sea", t0);
  EXPECT_EQ(manifest["name"], "Sea");
  EXPECT_EQ(manifest["saved"], t0);
  EXPECT_EQ(manifest["docs"][1]["name"], "Sea");
  EXPECT_EQ(card["n"], "Sea");
  EXPECT_EQ(card["m"], t0);
}

TEST(ZineFileName, Sanitised) {
  // Each character is replaced singly, so the closing quote and the question mark give two
  // underscores.
  EXPECT_EQ(zineFileName("Trip/Sea: \"best\"?"), "Trip_Sea_ _best__.zine");
  EXPECT_EQ(zineFileName("a\\b*c<d>e|f"), "a_b_c_d_e_f.zine");
  EXPECT_EQ(zineFileName(""), "Untitled zine.zine");
  EXPECT_EQ(zineFileName("Été"), "Été.zine");
}

}  // namespace
}  // namespace qf::library
