// The text tool and the text's section through the engine's front door.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/api/engine.h"
#include "engine/api/test_calls.h"

namespace qf {
namespace {

using nlohmann::json;
using testing::act;
using testing::view;

// Opens a mini with eight empty frames, no texts and nothing selected, the starting point for both
// tests.
void openZine(Engine& e) {
  json frames = json::array();
  for (int i = 0; i < 8; ++i) frames.push_back({{"id", 0}});
  json sheet = {{"name", "S"}, {"f", "mini8"}, {"vi", 0},  {"p", "A4"},
                {"o", "l"},    {"pw", 297},    {"ph", 210}, {"pad", 0},
                {"rc", 0},     {"sides", json::array({{{"frames", frames}, {"texts", json::array()}}})}};
  act(e, {{"a", "zine.open"},
          {"manifest", {{"qz", 3}, {"app", "Quirefold"}, {"name", "Z"}, {"docs", json::array({sheet})}}}});
}

// Reads the texts back through the manifest, so the checks see what would be saved and not just
// what the panel shows.
json textsOf(Engine& e) { return view(e, "manifest", {{"now", 0}})["docs"][0]["sides"][0]["texts"]; }

TEST(TextPanelActions, NewTextGoesOnTheSelectedPanelWithItsDefaults) {
  Engine e;
  openZine(e);
  // Nothing selected: panel 0, the mini's top-left page, printed turned.
  json a = act(e, {{"a", "text.new"}});
  ASSERT_FALSE(a.contains("error")) << a.dump();
  json p = view(e, "panel.text");
  EXPECT_EQ(p["t"], "Hello");
  EXPECT_EQ(p["line"], "Hello");
  EXPECT_EQ(p["font"], p["fonts"][0]["family"]);
  // No pixels were sent, so the colour is the ink for a light page.
  EXPECT_EQ(p["col"], "#1E1A16");
  EXPECT_EQ(p["on"], false);
  // Positions are fractions of the sheet. The mini has four columns and two rows, so the middle of
  // panel 0 is at 1/8 = 0.125 across and 1/4 = 0.25 down.
  EXPECT_NEAR(p["x"].get<double>(), 0.125, 1e-9);
  EXPECT_NEAR(p["y"].get<double>(), 0.25, 1e-9);
  // A dark page, drawn small by the page, gives white text.
  act(e, {{"a", "frame.select"}, {"panel", 5}});
  // Ten by ten pixels of four values each make 400 numbers. The count must equal iw * ih * 4, or
  // the pixels are ignored and the light page's ink is used.
  json dark = json::array();
  for (int i = 0; i < 10 * 10; ++i) dark.insert(dark.end(), {0, 0, 0, 255});
  act(e, {{"a", "text.new"}, {"ink", dark}, {"iw", 10}, {"ih", 10}});
  json texts = textsOf(e);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[1]["col"], "#FFFFFF");
  // Panel 5 is in the second column, whose middle is at 1.5 / 4 = 0.375.
  EXPECT_NEAR(texts[1]["x"].get<double>(), 0.375, 1e-9);
  EXPECT_EQ(texts[1]["sa"], 0.5);
  EXPECT_EQ(view(e, "panel.text")["text"], 1);
}

TEST(TextPanelActions, FieldsStepAndDelete) {
  Engine e;
  openZine(e);
  // With no text selected, setting a field is refused and nothing is created.
  EXPECT_TRUE(act(e, {{"a", "text.set"}, {"field", "fs"}, {"value", 10}}).contains("error"));
  act(e, {{"a", "text.new"}});
  // 200 is beyond the largest size, so 80 is stored and no error is raised.
  act(e, {{"a", "text.set"}, {"field", "fs"}, {"value", 200}});
  // Only `bg` is set here; the background's colour and padding checked below have values without
  // being asked for.
  act(e, {{"a", "text.set"}, {"field", "bg"}, {"value", true}});
  json t = textsOf(e)[0];
  EXPECT_EQ(t["fs"], 80);
  EXPECT_EQ(t["bg"], true);
  EXPECT_EQ(t["bgc"], "#FFFFFF");
  EXPECT_EQ(t["bgp"], 2);

  // Past the last switched-on face comes the first again.
  json fonts = view(e, "panel.text")["fonts"];
  act(e, {{"a", "text.set"}, {"field", "font"}, {"value", fonts.back()["family"]}});
  json step = act(e, {{"a", "text.step"}, {"dir", 1}});
  EXPECT_EQ(step["font"], fonts[0]["family"]);
  EXPECT_EQ(step["toast"], fonts[0]["label"]);
  // Stepping back from the first face wraps round to the last, the mirror of the step above.
  EXPECT_EQ(act(e, {{"a", "text.step"}, {"dir", -1}})["font"], fonts.back()["family"]);

  act(e, {{"a", "text.delete"}});
  EXPECT_TRUE(textsOf(e).empty());
  // Deleting also clears the selection, so the section has nothing to show.
  EXPECT_TRUE(view(e, "panel.text").is_null());
}

}  // namespace
}  // namespace qf
