/*
 * Checks the page and spine rules mostly from outside: `act` sends an action to an Engine as JSON
 * and `view` reads back what the panel would show. The spine field test instead calls
 * `setSpineField` on a bare model. Within a test the steps share one engine or spine, so later
 * expectations rest on what earlier steps left behind.
 */
#include "engine/editor/panel/page_panel.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/api/engine.h"
#include "engine/api/test_calls.h"
#include "engine/error.h"
#include "engine/model/fonts.h"
#include "engine/model/manifest.h"

namespace qf::editor::panel {
namespace {

using nlohmann::json;
using testing::act;
using testing::view;

// Builds the action that starts a zine; fold and `o` vary, while the variant, paper and name are
// fixed.
json startZine(const char* fold, const char* o) {
  return {{"a", "zine.start"}, {"fold", fold}, {"vi", 0}, {"paper", "A4"}, {"o", o}, {"name", "Trip"}};
}
const json startMini = startZine("mini8", "l");
const json startSpine = startZine("spine", "p");

TEST(PagePanel, SpacingAndCornersAreClampedToTheirSliders) {
  struct Case {
    const char* action;
    const char* key;
    double sent, kept;
  };
  // The last accepted "sheet.pad" must stay 7.5, because the refusal check after the loop expects
  // to find that value still there.
  const std::vector<Case> cases = {
      {"sheet.pad", "pad", 25, 20}, {"sheet.pad", "pad", -3, 0},    {"sheet.pad", "pad", 7.5, 7.5},
      {"sheet.corners", "rc", 21, 20}, {"sheet.corners", "rc", 2.5, 2.5},
  };
  Engine e;
  act(e, startMini);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.action) + " " + std::to_string(c.sent));
    // The fallback of false makes an answer without "ok" fail as well.
    ASSERT_TRUE(act(e, {{"a", c.action}, {"value", c.sent}}).value("ok", false));
    EXPECT_DOUBLE_EQ(view(e, "panel.page")[c.key].get<double>(), c.kept);
  }
  // A string is the wrong kind, so it is refused with an error instead of being clamped.
  EXPECT_TRUE(act(e, {{"a", "sheet.pad"}, {"value", "wide"}}).contains("error"));
  EXPECT_DOUBLE_EQ(view(e, "panel.page")["pad"].get<double>(), 7.5);
}

TEST(PagePanel, SpineFieldsTakeOnlyWhatTheyCanHold) {
  struct Case {
    const char* key;
    json value;
    json kept;  // null: refused, the old value stays
  };
  // Takes a face from the shipped list, so the test does not depend on a particular name.
  const std::string face = model::fonts().at(1).family;
  const std::vector<Case> cases = {
      {"w", 50, 40},          {"w", 2, 3},           {"w", 12.5, 12.5},     {"sa", 2, 1},
      {"pos", -80, -50},      {"sg", 400, 360},      {"sd", 0.25, 0.25},    {"on", false, false},
      {"col", "#00a95c", "#00a95c"}, {"col", "red", nullptr}, {"pat", "dots", "dots"},
      {"pat", "zigzag", nullptr}, {"mode", "down", "down"}, {"wt", 700, 700}, {"wt", 500, nullptr},
      {"font", face, face},   {"font", "No Such Face", nullptr}, {"t", "Summer", "Summer"},
      {"t", 3, nullptr},      {"w", "wide", nullptr}, {"xx", 1, nullptr},
  };
  // One spine runs through all the cases, so `before` is taken afresh each time: a refusal must
  // keep what the earlier cases set.
  model::Spine spine;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + c.value.dump());
    model::Spine before = spine;
    if (c.kept.is_null()) {
      EXPECT_THROW(setSpineField(spine, c.key, c.value), Error);
      EXPECT_EQ(spine, before);
    } else {
      setSpineField(spine, c.key, c.value);
      // JSON numbers compare by value, so the whole number 40 matches a stored 40.0.
      EXPECT_EQ(model::spineJson(spine)[c.key], c.kept);
    }
  }
}

// Follows one refold from the dialog's forecast through the pouring, the undo and two refolds that
// must change nothing.
TEST(PagePanel, ChangeFoldPoursTheZineAsOneNamedStep) {
  Engine e;
  act(e, startMini);
  // A text on panel 0 of the mini is its page 5, so five pages are kept.
  ASSERT_TRUE(act(e, {{"a", "frame.select"}, {"panel", 0}}).value("done", false));
  ASSERT_TRUE(act(e, {{"a", "text.new"}}).value("done", false));
  // Five pages need two accordion sheets, as the first takes pages 1 to 4.
  json dialog = view(e, "fold.dialog", {{"fold", "accordion"}, {"vi", 0}, {"o", "l"}});
  EXPECT_EQ(dialog["line"], "All pages will flow in reading order. Sheets: 1 → 2.");
  EXPECT_TRUE(dialog["canApply"].get<bool>());
  // Asked without a fold, the dialog stands on the current one, where there is nothing to apply.
  EXPECT_FALSE(view(e, "fold.dialog")["canApply"].get<bool>());  // the sheet's own fold

  json answer = act(e, {{"a", "zine.refold"}, {"fold", "accordion"}, {"vi", 0}, {"o", "l"}});
  ASSERT_TRUE(answer.value("done", false)) << answer.dump();
  json ed = view(e, "editor");
  ASSERT_EQ(ed["sheets"].size(), 2u);
  EXPECT_EQ(ed["sheets"][0]["fold"], "accordion");
  EXPECT_EQ(ed["sheets"][1]["name"], "Sheet 2");
  json m = view(e, "manifest", {{"now", 1}});
  EXPECT_EQ(m["docs"][1]["sides"][0]["texts"].size(), 1u);  // page 5 opens the second sheet
  // The text added before is its own step; the pouring is one more.
  EXPECT_EQ(view(e, "undo")["undo"], 2);

  // Takes back the pouring alone: the mini returns as a single sheet, and the text, an earlier
  // step, is still on it.
  json undone = act(e, {{"a", "undo"}});
  EXPECT_EQ(undone["toast"], "Undone: Change fold");
  ed = view(e, "editor");
  ASSERT_EQ(ed["sheets"].size(), 1u);
  EXPECT_EQ(ed["sheets"][0]["fold"], "mini8");
  EXPECT_EQ(view(e, "manifest", {{"now", 1}})["docs"][0]["sides"][0]["texts"].size(), 1u);

  // Nothing to pour into the fold every sheet already has: no step.
  EXPECT_FALSE(act(e, {{"a", "zine.refold"}, {"fold", "mini8"}, {"vi", 0}, {"o", "l"}}).value("done", true));
  // Two steps less the undone one leave 1, and the refold that did nothing must not add to it.
  EXPECT_EQ(view(e, "undo")["undo"], 1);
  // An unknown fold is an error, unlike a refold to the fold already in use, which merely answers
  // that nothing was done.
  EXPECT_TRUE(act(e, {{"a", "zine.refold"}, {"fold", "nope"}, {"vi", 0}, {"o", "l"}}).contains("error"));
}

// The width goes from 4 to 40 and, after a detour through a fold without a spine, back to 4.
TEST(PagePanel, SpineShowsOnlyOnAFoldWithASpine) {
  Engine e;
  act(e, startSpine);
  json page = view(e, "panel.page");
  ASSERT_TRUE(page["hasSpine"].get<bool>());
  EXPECT_EQ(page["spine"]["w"], 4);
  // 55 lies above the slider's 40, so it is accepted and clamped.
  ASSERT_TRUE(act(e, {{"a", "spine.set"}, {"field", "w"}, {"value", 55}}).value("ok", false));
  EXPECT_EQ(view(e, "panel.page")["spine"]["w"], 40);

  act(e, {{"a", "zine.refold"}, {"fold", "mini8"}, {"vi", 0}, {"o", "l"}});
  page = view(e, "panel.page");
  EXPECT_FALSE(page["hasSpine"].get<bool>());
  EXPECT_TRUE(page["spine"].is_null());
  // With no spine on the sheet, even a width within range is refused.
  EXPECT_TRUE(act(e, {{"a", "spine.set"}, {"field", "w"}, {"value", 5}}).contains("error"));
  // Back on a spine fold, the spine comes with fresh settings.
  act(e, {{"a", "zine.refold"}, {"fold", "spine"}, {"vi", 0}, {"o", "p"}});
  // 4 and not 40: the width set earlier does not survive the fold that had no spine.
  EXPECT_EQ(view(e, "panel.page")["spine"]["w"], 4);
}

}  // namespace
}  // namespace qf::editor::panel
