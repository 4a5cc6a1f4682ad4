#include "engine/api/engine.h"
#include "engine/api/test_calls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/model/zine.h"

namespace qf {
namespace {

using nlohmann::json;
using testing::act;
using testing::view;

// The trim screen comes first only when Fit to printer actually shrinks the
// sheet; the guide is built for the sheet's own paper.
TEST(FoldGuideViews, ASheetsGuideSaysWhenItsBorderIsTrimmedFirst) {
  Engine e;
  ASSERT_EQ(act(e, {{"a", "zine.start"}, {"fold", "spine"}, {"vi", 0}, {"paper", "A4"}, {"o", "l"}, {"name", "T"}})["ok"],
            true);
  json g = view(e, "foldGuide.sheet", {{"sheet", 0}});
  EXPECT_EQ(g["guide"]["fold"], "spine");
  EXPECT_DOUBLE_EQ(g["guide"]["aspect"].get<double>(), 210.0 / 297);
  EXPECT_EQ(g["trim"], false);
  EXPECT_TRUE(g["sides"].empty());
  // Page numbers paint the spine strip in the sheet's own colour.
  const auto& inks = model::spineInks();
  EXPECT_NE(std::find(inks.begin(), inks.end(), g["guide"].value("spineColour", "")), inks.end()) << g.dump();
  act(e, {{"a", "settings.set"}, {"k", "mgOn"}, {"v", true}});
  act(e, {{"a", "settings.set"}, {"k", "mg"}, {"v", {6, 6, 6, 6}}});
  EXPECT_EQ(view(e, "foldGuide.sheet", {{"sheet", 0}})["trim"], true);
  EXPECT_TRUE(view(e, "foldGuide.sheet", {{"sheet", 1}}).contains("error"));
}

}  // namespace
}  // namespace qf
