/*
 * Runs the chooser against the default settings and variations of them. The tests edit the
 * settings' fold list "z" with the same helpers the program uses, then check which fold, variant,
 * paper and orientation the chooser ends up with.
 */
#include "engine/editor/chooser.h"

#include <gtest/gtest.h>

#include "engine/editor/lists.h"
#include "engine/editor/settings.h"
#include "engine/error.h"

namespace qf::editor {
namespace {

using nlohmann::json;

TEST(Chooser, StartsOnTheFirstSwitchedOnFold) {
  json s = readSettings(nullptr);
  // Were mini8 still on, moving french to the front would be enough to win; switching it off
  // changes the list's length nowhere in the test's favour.
  s["z"] = toggled(s["z"], "mini8", false);
  s["z"] = moved(s["z"], 4, 0);  // french first
  Chooser c;
  c.start(s, "es-MX");
  ASSERT_NE(c.fold(), nullptr);
  EXPECT_EQ(c.fold()->id, "french");
  EXPECT_EQ(c.orientation(), 'p');
  EXPECT_EQ(c.paper(), "Letter");
}

TEST(Chooser, ChoicesKeepTheRestExceptAFoldChoice) {
  json s = readSettings(nullptr);
  Chooser c;
  c.start(s, "en");
  c.chooseFold("map", s);
  c.chooseVariant(1);
  c.chooseOrientation('p');
  c.choosePaper("A5");
  c.setName("Trip");
  EXPECT_EQ(c.variantIndex(), 1);
  EXPECT_EQ(c.orientation(), 'p');
  EXPECT_EQ(c.variant()->t, "B: 3 x 3");

  c.chooseFold("accordion", s);  // variant and orientation start again
  EXPECT_EQ(c.variantIndex(), 0);
  EXPECT_EQ(c.orientation(), 'l');
  EXPECT_EQ(c.paper(), "A5");
  EXPECT_EQ(c.name(), "Trip");

  // A default orientation in the settings overrides the fold's own, but it is read only when a
  // fold is chosen.
  s["o"] = "p";
  c.chooseFold("mini8", s);
  EXPECT_EQ(c.orientation(), 'p');
}

TEST(Chooser, RefusedChoicesChangeNothing) {
  json s = readSettings(nullptr);
  Chooser c;
  c.start(s, "en");
  c.chooseFold("roll", s);
  c.chooseVariant(1);
  // The roll fold has variants 0 and 1, so 2 is the first index out of range.
  EXPECT_THROW(c.chooseVariant(2), Error);
  EXPECT_THROW(c.chooseFold("nope", s), Error);
  EXPECT_THROW(c.chooseOrientation('x'), Error);
  EXPECT_EQ(c.fold()->id, "roll");
  EXPECT_EQ(c.variantIndex(), 1);
}

TEST(Chooser, SwitchingTheChosenFoldOffFallsBack) {
  json s = readSettings(nullptr);
  Chooser c;
  c.start(s, "en");
  c.chooseFold("spine", s);
  c.chooseOrientation('l');
  s["z"] = toggled(s["z"], "spine", false);
  s["z"] = toggled(s["z"], "mini8", false);
  c.settle(s);
  EXPECT_EQ(c.fold()->id, "accordion");
  EXPECT_EQ(c.variantIndex(), 0);

  // With nothing switched on there is no fallback, and variant has to return null along with fold.
  for (const std::string& id : catalogueIds("z")) s["z"] = toggled(s["z"], id, false);
  c.settle(s);
  EXPECT_EQ(c.fold(), nullptr);
  EXPECT_EQ(c.variant(), nullptr);
}

}  // namespace
}  // namespace qf::editor
