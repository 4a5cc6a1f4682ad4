/*
 * Checks which zines the shelf shows and in what order, when the lead resumes, and which picture a
 * card falls back to. Times are offsets from a fixed now, and ids maps the cards back to zids
 * through their entry index.
 */
#include "engine/library/shelf.h"

#include <gtest/gtest.h>

namespace qf::library {
namespace {

constexpr long long now = 1797249600000, minute = 60000;

// Eight pages and a cover by default, so a test only states what it departs from.
LibraryEntry entry(const char* zid, long long m, std::optional<int> pages = 8, bool cover = true) {
  LibraryEntry e;
  e.zid = zid;
  e.name = zid;
  e.m = m;
  e.pages = pages;
  e.cover = cover;
  return e;
}

std::vector<std::string> ids(const std::vector<LibraryEntry>& entries, const std::vector<ShelfCard>& cards) {
  std::vector<std::string> out;
  for (const ShelfCard& c : cards) out.push_back(entries[c.entry].zid);
  return out;
}

TEST(Shelf, OrderAndLimit) {
  std::vector<LibraryEntry> entries = {entry("za", now - 50 * minute), entry("zb", now - 10 * minute),
                                       entry("zc", now - 30 * minute), entry("zd", now - 40 * minute),
                                       entry("ze", now - 20 * minute), entry("zf", now - minute)};
  // zf would be the newest at one minute, so its absence shows that trashed entries are left out
  // before the cut to four.
  entries[5].trashed = true;
  // The spread was remembered after zc's last save: zc is the latest.
  RememberedSpread spread{"zc", 3, true, now - 5 * minute};
  std::vector<ShelfCard> cards = shelfCards(entries, spread, now, 0);
  // By minutes since the last activity: zc 5, zb 10, ze 20, zd 40. za, at 50, is fifth and drops
  // off.
  EXPECT_EQ(ids(entries, cards), (std::vector<std::string>{"zc", "zb", "ze", "zd"}));
  EXPECT_TRUE(cards[0].resume);
  EXPECT_EQ(cards[0].picture, ShelfPicture::spread);
  EXPECT_EQ(cards[0].button, "Resume p. 3 →");
  EXPECT_EQ(cards[0].label, "Last open");
  // The order used the spread's 5 minutes, but the text still tells zc's last save, 30 minutes
  // ago.
  EXPECT_EQ(cards[0].when, "8 pages · 30 min ago");
  EXPECT_EQ(cards[1].when, "10 min ago");
  EXPECT_FALSE(cards[1].resume);
}

TEST(Shelf, LeadResumesOnlyWhereItCan) {
  struct Case {
    const char* what;
    RememberedSpread spread;
    std::optional<int> pages;
    bool resume;
  } cases[] = {
      {"the spread's zine", {"za", 5, true, now}, 8, true},
      {"page beyond the zine's pages", {"za", 12, true, now}, 8, false},
      {"page count unknown", {"za", 12, true, now}, std::nullopt, true},
      {"no pictures kept", {"za", 5, false, now}, 8, false},
      {"another zine's spread", {"zq", 5, true, now}, 8, false},
  };
  for (const auto& c : cases) {
    // One entry, so it is the lead whatever the spread says, and only the resume conditions vary.
    std::vector<LibraryEntry> entries = {entry("za", now - minute, c.pages)};
    std::vector<ShelfCard> cards = shelfCards(entries, c.spread, now, 0);
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0].resume, c.resume) << c.what;
    EXPECT_EQ(cards[0].button, c.resume ? "Resume p. " + std::to_string(c.spread.n) + " →" : "Open") << c.what;
    EXPECT_EQ(cards[0].label, c.resume ? "Last open" : "Recent") << c.what;
    EXPECT_EQ(cards[0].picture, c.resume ? ShelfPicture::spread : ShelfPicture::cover) << c.what;
  }
}

TEST(Shelf, PictureFallsBack) {
  // zb is one millisecond older, which fixes the order; neither has a cover.
  std::vector<LibraryEntry> entries = {entry("za", now, 8, false), entry("zb", now - 1, 8, false)};
  entries[0].thumb = true;
  std::vector<ShelfCard> cards = shelfCards(entries, std::nullopt, now, 0);
  EXPECT_EQ(cards[0].picture, ShelfPicture::thumb);
  EXPECT_EQ(cards[1].picture, ShelfPicture::letter);
  EXPECT_TRUE(shelfCards({}, std::nullopt, now, 0).empty());
}

}  // namespace
}  // namespace qf::library
