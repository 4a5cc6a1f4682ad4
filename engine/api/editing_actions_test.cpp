// Undo and the sheet tool through the engine's front door.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/api/engine.h"
#include "engine/api/test_calls.h"

namespace qf {
namespace {

using nlohmann::json;
using testing::act;

json pointer(Engine& e, const json& ev) { return json::parse(e.pointer(ev.dump())); }

void startGatefold(Engine& e) {
  act(e, {{"a", "zine.start"}, {"fold", "gatefold"}, {"vi", 0}, {"paper", "A4"}, {"o", "l"}, {"name", "Trip"}});
}

TEST(EditingActions, UndoAndRedoNameTheStep) {
  Engine e;
  startGatefold(e);
  // Starting a zine records no step, so this undo answers a bare ok with no toast and no sheet.
  EXPECT_EQ(act(e, {{"a", "undo"}}), (json{{"ok", true}}));  // nothing to undo yet
  act(e, {{"a", "sheet.rename"}, {"sheet", 0}, {"name", "Cover"}});
  // The first checkpoint closes the rename as a step. The second finds nothing changed since, so
  // it records nothing and its label is dropped: the toast below says "rename sheet", not "Move
  // sheet".
  EXPECT_EQ(act(e, {{"a", "checkpoint"}})["step"], true);
  EXPECT_EQ(act(e, {{"a", "checkpoint"}, {"label", "Move sheet"}})["step"], false);
  json undone = act(e, {{"a", "undo"}});
  EXPECT_EQ(undone["toast"], "Undone: rename sheet");
  EXPECT_EQ(undone["sheet"], 0);
  EXPECT_EQ(json::parse(e.view("undo", "{}")), (json{{"undo", 0}, {"redo", 1}}));
  EXPECT_EQ(act(e, {{"a", "redo"}})["toast"], "Redone: rename sheet");
}

TEST(EditingActions, FrameActionsActOnTheSelection) {
  Engine e;
  startGatefold(e);
  EXPECT_EQ(act(e, {{"a", "frame.split"}, {"dir", "x"}})["done"], false);  // nothing selected
  act(e, {{"a", "frame.select"}, {"panel", 1}});
  json split = act(e, {{"a", "frame.split"}, {"dir", "x"}});
  // The split leaves the new part selected, path "1"; the join goes back to the whole panel, path
  // "".
  EXPECT_EQ(split["selection"], (json{{"panel", 1}, {"path", "1"}}));
  json joined = act(e, {{"a", "frame.join"}});
  EXPECT_EQ(joined["selection"], (json{{"panel", 1}, {"path", ""}}));
  EXPECT_EQ(act(e, {{"a", "checkpoint"}})["step"], false);  // split then joined: as before
}

TEST(EditingActions, PointerAnswersEffectsAndRefusesBadEvents) {
  Engine e;
  startGatefold(e);
  // W and H are the 297 by 210 of landscape A4 at 4 units per millimetre, so this point is 112.5
  // from the left and 105 down, inside panel 1.
  json down = pointer(e, {{"t", "down"}, {"sheet", 0}, {"W", 1188}, {"H", 840}, {"x", 450}, {"y", 420}});
  EXPECT_EQ(down["state"], "sheet.pointing");
  EXPECT_EQ(down["selection"], (json{{"panel", 1}, {"path", ""}}));
  EXPECT_EQ(down["redraw"], true);
  json right =
      pointer(e, {{"t", "down"}, {"sheet", 0}, {"W", 1188}, {"H", 840}, {"x", 450}, {"y", 420}, {"button", 2}});
  ASSERT_TRUE(right.contains("menu"));
  EXPECT_EQ(right["menu"]["items"].size(), 2u);  // split side by side, split stacked
  // A list, a type that is a number, a coordinate that is text, and text that is no JSON: each
  // must come back as an error answer, not as an exception.
  for (const char* bad : {"[]", "{\"t\": 3}", "{\"t\": \"down\", \"x\": \"left\"}", "not json"})
    EXPECT_TRUE(json::parse(e.pointer(bad)).contains("error")) << bad;
}

}  // namespace
}  // namespace qf
