// Photos across two pages through the engine's front door: the drop on a
// join as one undo step, and older zines whose spreads are linked on opening.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/api/engine.h"
#include "engine/api/test_calls.h"
#include "engine/model/spans.h"
#include "engine/model/zine.h"

namespace qf {
namespace {

using nlohmann::json;
using testing::act;
using testing::blankSheet;
using testing::view;

// The id is what ties things together: frames, drops and the size table all refer to the photo by
// "isun".
const json kSun = {{"id", "isun"}, {"name", "sun.jpg"}};
// Sent by its own action and not as part of the manifest, so a test decides when the engine learns
// that the photo is 4000 by 3000 pixels.
const json kSize = {{"sizes", {{"isun", {{"w", 4000}, {"h", 3000}}}}}};

// A mini's pages 2 and 3 are panels 3 and 2, printed upside down.
const json kPages = json::array({{{"sheet", 0}, {"side", 0}, {"panel", 3}}, {{"sheet", 0}, {"side", 0}, {"panel", 2}}});

// Returns a copy taken through the manifest view, so it shows the zine as it was at the call. Call
// it again after each action.
json frames(Engine& e) { return view(e, "manifest", {{"now", 0}})["docs"][0]["sides"][0]["frames"]; }

// ASSERT_FALSE returns from this helper only. After a failed open the calling test still runs on,
// with a failure already recorded.
void open(Engine& e, const json& sheet) {
  json manifest = {{"qz", 3}, {"app", "Quirefold"}, {"name", "Z"}, {"bank", json::array({kSun})},
                   {"docs", json::array({sheet})}};
  ASSERT_FALSE(act(e, {{"a", "zine.open"}, {"manifest", manifest}}).contains("error"));
}

TEST(SpreadActions, ADropOnAJoinIsOneStepAcrossBothPages) {
  Engine e;
  open(e, blankSheet("mini8", 0, 8));
  json early = act(e, {{"a", "spread.drop"}, {"pages", kPages}, {"photo", "isun"}});
  EXPECT_TRUE(early.contains("error")) << "the photo's size is not known yet";
  act(e, {{"a", "photo.sizes"}, {"sizes", kSize["sizes"]}});
  json r = act(e, {{"a", "spread.drop"}, {"pages", kPages}, {"photo", "isun"}});
  ASSERT_EQ(r["done"], true) << r;
  EXPECT_EQ(r["selection"]["panel"], 3);
  json f = frames(e);
  // The shared key joins the two halves, and the index follows the order of kPages: panel 3 is
  // listed first, so it is half 0, and panel 2 is half 1.
  EXPECT_EQ(f[3]["span"]["key"], f[2]["span"]["key"]);
  EXPECT_EQ(f[3]["span"]["index"], 0);
  EXPECT_EQ(f[2]["span"]["index"], 1);
  // Of the three actions since opening, only the successful drop counts as a step; the refused
  // drop and the sizes add none.
  EXPECT_EQ(view(e, "undo")["undo"], 1);
  json undone = act(e, {{"a", "undo"}});
  EXPECT_EQ(undone["toast"], "Undone: Across two pages");
  EXPECT_EQ(frames(e)[3]["id"], 0);
}

TEST(SpreadActions, OlderSpreadsAtTheirDefaultCropsAreLinkedOnOpening) {
  model::Zine z;
  z.sheets.push_back(model::blankSheet("t", "mini8", 0, "A4", 'l', 0, 0));
  const std::array<model::PageRef, 2> pages{model::PageRef{0, 0, 3}, model::PageRef{0, 0, 2}};
  const auto plan = model::spanPlan(z, pages, 4000, 3000);
  // Two pages as wide as high-by-0.707: older versions centred the photo on their join.
  const double ratio = plan[0].width / plan[0].height;
  // The zoom is the scale that covers both pages divided by the scale that covers one. With a
  // ratio of 0.707 and the height taken as 1, both pages need max(1.414 / 4000, 1 / 3000) =
  // 0.000354 and one page needs 0.000333, so the zoom is about 1.06.
  const double older = std::max(2 * ratio / 4000, 1.0 / 3000) * plan[0].height /
                       std::max(plan[0].width / 4000, plan[0].height / 3000);
  struct Case {
    const char* what;
    json left, right;
    bool linked;
  };
  for (const Case& c : {
           Case{"the crops a drop gives", {{"x", plan[0].x}, {"y", plan[0].y}, {"z", plan[0].z}},
                {{"x", plan[1].x}, {"y", plan[1].y}, {"z", plan[1].z}}, true},
           Case{"the older default", {{"x", 0.5}, {"z", older}}, {{"x", -0.5}, {"z", older}}, true},
           Case{"one half moved by the user", {{"x", plan[0].x + 0.2}, {"y", plan[0].y}, {"z", plan[0].z}},
                {{"x", plan[1].x}, {"y", plan[1].y}, {"z", plan[1].z}}, false},
       }) {
    SCOPED_TRACE(c.what);
    json sheet = blankSheet("mini8", 0, 8);
    sheet["pad"] = 0;
    json left = c.left, right = c.right;
    left["id"] = "isun";
    right["id"] = "isun";
    // Panel 3 takes the left half and panel 2 the right, the same order as in `pages` above.
    sheet["sides"][0]["frames"][3] = left;
    sheet["sides"][0]["frames"][2] = right;
    Engine e;
    open(e, sheet);
    EXPECT_FALSE(frames(e)[3].contains("span")) << "not before the photo is loaded";
    act(e, {{"a", "photo.sizes"}, {"sizes", kSize["sizes"]}});
    json f = frames(e);
    // Both halves are checked, because a link on only one of them would be wrong in every case.
    EXPECT_EQ(f[3].contains("span"), c.linked);
    EXPECT_EQ(f[2].contains("span"), c.linked);
    if (c.linked) {
      // In the older case x was stored as 0.5, so this also shows that linking replaces the old
      // crop with the planned one.
      EXPECT_NEAR(f[3]["x"].get<double>(), plan[0].x, 1e-9);
    }
    EXPECT_EQ(view(e, "undo")["undo"], 0) << "part of the zine as opened";
  }
}

}  // namespace
}  // namespace qf
