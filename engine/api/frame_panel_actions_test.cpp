// The frame part's side panel through the engine's front door.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/api/engine.h"
#include "engine/api/test_calls.h"

namespace qf {
namespace {

using nlohmann::json;
using testing::act;
using testing::blankSheet;
using testing::view;

// Two eight-page minis and an accordion; a photo on the first sheet's page 1 (panel 7).
void openZine(Engine& e) {
  json docs = json::array({blankSheet("mini8", 0, 8), blankSheet("mini8", 0, 8), blankSheet("accordion", 0, 4)});
  docs[0]["sides"][0]["frames"][7] = {{"id", "ip"}, {"x", 0.6}};
  json manifest = {{"qz", 3}, {"app", "Quirefold"}, {"name", "Z"}, {"sa", 0},
                   {"bank", json::array({{{"id", "ip"}, {"name", "wide.jpg"}, {"type", "image/jpeg"}}})},
                   {"docs", docs}};
  act(e, {{"a", "zine.open"}, {"manifest", manifest}});
}

json frameOf(Engine& e, int sheet, int panel) {
  return view(e, "manifest", {{"now", 0}})["docs"][sheet]["sides"][0]["frames"][panel];
}

TEST(FramePanelActions, NothingSelectedShowsNothingAndRefusesChanges) {
  Engine e;
  openZine(e);
  EXPECT_TRUE(view(e, "panel.frame").is_null());
  EXPECT_TRUE(act(e, {{"a", "frame.corners"}, {"value", 3}}).contains("error"));
}

TEST(FramePanelActions, ZoomIsClampedProtectedAndSetsTheActiveFlag) {
  Engine e;
  openZine(e);
  act(e, {{"a", "frame.select"}, {"panel", 7}});
  json p = view(e, "panel.frame");
  EXPECT_EQ(p["header"], "Page 1");
  EXPECT_EQ(p["name"], "wide.jpg");
  // A 300 × 200 photo at zoom 0.1 in the 74.25 × 105 mm part, 0.6 of the width off centre, falls off
  // the inner rectangle (the part less 16 % of its width on each side): its offset is pulled back
  // until its edge just reaches it.
  act(e, {{"a", "photo.sizes"}, {"sizes", {{"ip", {{"w", 300}, {"h", 200}}}}}});
  json set = act(e, {{"a", "frame.set"}, {"field", "z"}, {"value", 0.01}});
  EXPECT_EQ(set["active"], true);
  json f = frameOf(e, 0, 7);
  EXPECT_DOUBLE_EQ(f["z"].get<double>(), 0.1);
  double halfPhoto = 300 * (105.0 / 200) * 0.1 / 2, innerHalf = 74.25 / 2 - 0.16 * 74.25;
  EXPECT_NEAR(f["x"].get<double>() * 74.25, innerHalf + halfPhoto, 1e-9);
  EXPECT_EQ(json::parse(e.pointer(R"({"t": "settle", "sheet": 0})")).value("active", false), false);
  EXPECT_TRUE(act(e, {{"a", "frame.set"}, {"field", "x"}, {"value", 0}}).contains("error"));
}

TEST(FramePanelActions, FitShowsAWidePhotoWholeInATallPart) {
  Engine e;
  openZine(e);
  act(e, {{"a", "frame.select"}, {"panel", 7}});
  json p = view(e, "panel.frame");
  act(e, {{"a", "photo.sizes"}, {"sizes", {{"ip", {{"w", 300}, {"h", 200}}}}}});
  act(e, {{"a", "frame.crop"}, {"op", "fit"}, {"w", p["w"]}, {"h", p["h"]}});
  json f = frameOf(e, 0, 7);
  // The frame part is 74.25 × 105 mm: min(74.25 / 300, 105 / 200) / max(…).
  EXPECT_NEAR(f["z"].get<double>(), (74.25 / 300) / (105.0 / 200), 1e-9);
  EXPECT_EQ(f.value("x", 0.0), 0);
}

TEST(FramePanelActions, BorderControlsAndCopyToAllSheets) {
  Engine e;
  openZine(e);
  act(e, {{"a", "frame.select"}, {"panel", 2}});
  act(e, {{"a", "frame.spacing"}, {"value", 4}});
  act(e, {{"a", "frame.sides"}, {"each", true}});
  act(e, {{"a", "frame.side"}, {"side", 2}, {"value", 6}});
  act(e, {{"a", "frame.corners"}, {"value", 3}});
  json p = view(e, "panel.frame");
  EXPECT_EQ(p["sides"], (json{4, 4, 6, 4}));
  EXPECT_EQ(p["turned"], true);
  EXPECT_EQ(act(e, {{"a", "frame.copyAll"}})["sheets"], 1);
  json copied = frameOf(e, 1, 2);
  EXPECT_EQ(copied["pd"], 4);
  EXPECT_EQ(copied["pp"], (json{4, 4, 6, 4}));
  EXPECT_EQ(copied["rc"], 3);
  EXPECT_EQ(frameOf(e, 2, 2), (json{{"id", 0}}));  // another fold

  act(e, {{"a", "frame.pageSettings"}});
  json back = view(e, "panel.frame");
  EXPECT_EQ(back["eachSide"], false);
  EXPECT_EQ(back["spacing"], 0);
  EXPECT_EQ(back["corners"], 0);
  EXPECT_EQ(frameOf(e, 0, 2), (json{{"id", 0}}));
}

}  // namespace
}  // namespace qf
