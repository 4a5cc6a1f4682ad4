#include "engine/library/spread_choice.h"

#include <gtest/gtest.h>

namespace qf::library {
namespace {

TEST(SpreadChoice, SpreadPages) {
  struct Case {
    int n, count;
    std::vector<int> pages;
  } cases[] = {
      {1, 8, {1}}, {2, 8, {2, 3}}, {3, 8, {2, 3}}, {5, 8, {4, 5}}, {6, 8, {6, 7}}, {7, 8, {6, 7}},
      {8, 8, {8}},
      {6, 7, {6}},  // 7 is the last page and stands alone
      {1, 1, {1}},
  };
  for (const auto& c : cases) EXPECT_EQ(spreadPages(c.n, c.count), c.pages) << c.n << " of " << c.count;
}

TEST(SpreadChoice, PageInView) {
  // Two sheets, two sides of two panels each, numbered in an order that is
  // not the panels' order.
  std::vector<model::Page> pages;
  int n = 0;
  for (int z = 0; z < 2; ++z)
    for (int si = 0; si < 2; ++si)
      for (int i = 1; i >= 0; --i) pages.push_back({z, si, i, "", 0, ++n});
  struct Case {
    EditorSpot spot;
    std::optional<int> page;
  } cases[] = {
      {{0, 1, std::nullopt, std::nullopt}, 3},  // nothing selected: the side's first page
      {{0, 1, 1, std::nullopt}, 3},
      {{0, 1, 0, std::nullopt}, 4},
      {{1, 0, 0, 7}, 7},                        // the page views: what is in view wins
      {{1, 0, 0, 9}, 6},                        // a stale visible page is ignored
      {{3, 0, std::nullopt, std::nullopt}, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(pageInView(pages, c.spot), c.page) << c.spot.sheet << "/" << c.spot.side;
}

}  // namespace
}  // namespace qf::library
