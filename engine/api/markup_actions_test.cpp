// The markup editor through the engine's front door: strokes set on the page
// they were drawn on, following it through a swap and a change of fold.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/api/engine.h"
#include "engine/api/test_calls.h"

namespace qf {
namespace {

using nlohmann::json;
using testing::act;
using testing::view;

void startMini(Engine& e) {
  act(e, {{"a", "zine.start"}, {"fold", "mini8"}, {"vi", 0}, {"paper", "A4"}, {"o", "l"}, {"name", "Trip"}});
}

// The strokes' points on page n of the reading order, as the manifest keeps them.
json pointsOnPage(Engine& e, int n) {
  json page = view(e, "pages").at(n - 1);
  json m = view(e, "manifest", {{"now", 5}});
  const json& side = m["docs"][page["sheet"].get<int>()]["sides"][page["side"].get<int>()];
  std::string key = std::to_string(page["panel"].get<int>());
  if (!side.contains("ink") || !side["ink"].contains(key)) return nullptr;
  json out = json::array();
  for (const json& s : side["ink"][key]["l"]) out.push_back(s["p"]);
  return out;
}

void drawOn(Engine& e, int page, const json& pts) {
  act(e, {{"a", "markup.open"}, {"page", page}});
  act(e, {{"a", "markup.down"}});
  act(e, {{"a", "markup.up"}, {"pts", pts}});
  act(e, {{"a", "markup.close"}});
}

TEST(MarkupActions, StrokesFollowTheirPageThroughASwapAndAChangeOfFold) {
  Engine e;
  startMini(e);
  // Page 2 of a mini zine prints upside down; its strokes stay upright fractions of it.
  drawOn(e, 2, json::array({{0.123456789, 0.2, 1, false}, {0.3, 0.45, 0.5, true}}));
  const json drawn = json::array({json::array({{0.12346, 0.2, 1}, {0.3, 0.45, 1}})});
  ASSERT_EQ(pointsOnPage(e, 2), drawn);

  act(e, {{"a", "page.swap"}, {"pages", {2, 5}}});
  EXPECT_EQ(pointsOnPage(e, 5), drawn);
  EXPECT_EQ(pointsOnPage(e, 2), nullptr);

  ASSERT_EQ(act(e, {{"a", "zine.refold"}, {"fold", "accordion"}, {"vi", 0}, {"o", "l"}})["done"], true);
  EXPECT_EQ(pointsOnPage(e, 5), drawn);
}

TEST(MarkupActions, OwnUndoWhileOpenAndOneStepWhenDone) {
  Engine e;
  startMini(e);
  act(e, {{"a", "markup.open"}, {"page", 1}});
  for (double x : {0.1, 0.5}) {
    act(e, {{"a", "markup.down"}});
    act(e, {{"a", "markup.up"}, {"pts", json::array({{x, 0.5, 1, false}})}});
  }
  EXPECT_EQ(pointsOnPage(e, 1).size(), 2u);
  EXPECT_EQ(act(e, {{"a", "checkpoint"}})["step"], false);  // the page's idle checkpoints wait
  act(e, {{"a", "markup.undo"}});
  EXPECT_EQ(pointsOnPage(e, 1).size(), 1u);
  EXPECT_EQ(view(e, "markup")["redo"], true);
  act(e, {{"a", "markup.redo"}});
  EXPECT_EQ(pointsOnPage(e, 1).size(), 2u);
  // A gesture that changes nothing leaves no entry behind.
  act(e, {{"a", "markup.down"}});
  act(e, {{"a", "markup.up"}});
  act(e, {{"a", "markup.undo"}});
  EXPECT_EQ(pointsOnPage(e, 1).size(), 1u);

  EXPECT_EQ(act(e, {{"a", "markup.close"}})["changed"], true);
  EXPECT_EQ(view(e, "markup"), nullptr);
  EXPECT_EQ(act(e, {{"a", "undo"}})["toast"], "Undone: Markup");
  EXPECT_EQ(pointsOnPage(e, 1), nullptr);
  EXPECT_EQ(act(e, {{"a", "redo"}})["toast"], "Redone: Markup");
  EXPECT_EQ(pointsOnPage(e, 1).size(), 1u);
}

TEST(MarkupActions, CancelPutsBackEveryPageItTouched) {
  Engine e;
  startMini(e);
  drawOn(e, 3, json::array({{0.5, 0.5, 1, false}}));
  const json before = view(e, "manifest", {{"now", 5}});
  act(e, {{"a", "markup.open"}, {"page", 1}});
  for (int page = 1; page <= 3; ++page) {
    act(e, {{"a", "markup.down"}});
    act(e, {{"a", "markup.up"}, {"pts", json::array({{0.2, 0.2, 1, false}})}});
    if (page < 3) act(e, {{"a", "markup.go"}, {"by", 1}});
  }
  EXPECT_EQ(pointsOnPage(e, 3).size(), 2u);
  act(e, {{"a", "markup.close"}, {"cancel", true}});
  EXPECT_EQ(view(e, "manifest", {{"now", 5}}), before);
  EXPECT_EQ(act(e, {{"a", "undo"}})["toast"], "Undone: Markup");  // the earlier drawing, not the cancelled one
}

TEST(MarkupActions, LeftBehindByAnotherZineItPutsNothingOnThatOne) {
  Engine e;
  startMini(e);
  startMini(e);
  act(e, {{"a", "markup.open"}, {"page", 1}});
  act(e, {{"a", "markup.down"}});
  act(e, {{"a", "markup.up"}, {"pts", json::array({{0.2, 0.2, 1, false}})}});
  act(e, {{"a", "zine.switch"}, {"zine", 0}});
  const json first = view(e, "manifest", {{"now", 5}});
  EXPECT_EQ(view(e, "markup"), nullptr);
  EXPECT_TRUE(act(e, {{"a", "markup.undo"}}).contains("error"));
  act(e, {{"a", "markup.close"}, {"cancel", true}});
  EXPECT_EQ(view(e, "manifest", {{"now", 5}}), first);
  EXPECT_EQ(act(e, {{"a", "markup.open"}, {"page", 1}})["ok"], true);  // and a new one opens here
}

TEST(MarkupActions, ToolChoicesAndRefusals) {
  Engine e;
  startMini(e);
  act(e, {{"a", "markup.tool"}, {"choice", {{"er", "obj"}}}});
  EXPECT_EQ(act(e, {{"a", "markup.open"}})["ok"], true);
  EXPECT_EQ(view(e, "markup")["tool"]["k"], "erase");
  act(e, {{"a", "markup.tool"}, {"choice", {{"c", "#E5472F"}}}});  // a colour goes back to the pen
  EXPECT_EQ(view(e, "markup")["tool"], (json{{"k", "pen"}, {"c", "#E5472F"}, {"w", 6}, {"er", "obj"}, {"ew", 20}}));
  act(e, {{"a", "markup.tool"}, {"choice", {{"w", 99}}}});
  EXPECT_EQ(view(e, "markup")["tool"]["w"], 40);
  EXPECT_TRUE(act(e, {{"a", "markup.tool"}, {"choice", {{"k", "brush"}}}}).contains("error"));
  EXPECT_TRUE(act(e, {{"a", "markup.open"}}).contains("error"));  // one at a time
  EXPECT_TRUE(act(e, {{"a", "markup.go"}, {"by", -1}}).contains("error"));  // no page before the first
  EXPECT_TRUE(act(e, {{"a", "markup.up"}, {"pts", json::array({{0.1}})}}).contains("error"));
  act(e, {{"a", "markup.close"}});
  EXPECT_TRUE(act(e, {{"a", "markup.down"}}).contains("error"));
}

}  // namespace
}  // namespace qf
