/*
 * Checks the text rules directly on bare `model::Text` values, with no zine or engine around them.
 * Most tests walk a table of cases through `setTextField` and look at the stored fields or at
 * `textValues`; the last two cover stepping through faces and the header line.
 */
#include "engine/editor/panel/text_panel.h"

#include <gtest/gtest.h>

#include "engine/error.h"

namespace qf::editor::panel {
namespace {

using nlohmann::json;

TEST(TextPanel, NumbersAreClampedToTheirSliders) {
  struct Case {
    const char* key;
    double in, want;
  } cases[] = {{"fs", 1, 3},     {"fs", 99, 80},  {"fs", 12.5, 12.5}, {"ls", -30, -10}, {"ls", 70, 50},
               {"rot", -200, -180}, {"rot", 45, 45}, {"bga", 1.5, 1},  {"bgp", 20, 15},  {"bgr", -1, 0},
               {"sa", -0.2, 0},  {"sg", 400, 360}, {"sd", 25, 20},     {"sb", 0.3, 0.3}};
  for (const Case& c : cases) {
    // A fresh text for each case, so no value carries over from the one before.
    model::Text t;
    setTextField(t, c.key, c.in);
    EXPECT_DOUBLE_EQ(textValues(t)[c.key].get<double>(), c.want) << c.key << " " << c.in;
  }
}

// All cases share one text, which must still equal the untouched copy after each refusal. The
// number 1 is not taken for true, nor "400" for a weight.
TEST(TextPanel, WrongKindsAndUnknownFieldsChangeNothing) {
  model::Text t;
  const model::Text before = t;
  struct Case {
    const char* key;
    json value;
  } cases[] = {{"w", 500}, {"w", "400"}, {"col", "red"}, {"col", "#12345"}, {"bg", 1},
               {"fs", "8"}, {"font", ""}, {"nope", 1}};
  for (const Case& c : cases) {
    EXPECT_THROW(setTextField(t, c.key, c.value), Error) << c.key;
    EXPECT_EQ(t, before) << c.key;
  }
  // Shows that the weight field does accept a listed value, so the refusals above come from the
  // values.
  setTextField(t, "w", 700);
  EXPECT_EQ(t.w, 700);
}

TEST(TextPanel, SwitchingTheBoxOnFillsOnlyWhatIsMissing) {
  struct Case {
    const char* col;
    const char* want;
  } cases[] = {{"#FFFFFF", "#1E1A16"}, {"#E5472F", "#FFFFFF"}, {"#F2B632", "#1E1A16"}, {"#FFE800", "#1E1A16"},
               {"#1E1A16", "#FFFFFF"}, {"white", "#FFFFFF"}};
  // "white" is no #RRGGBB colour, so it is treated as dark ink and gets a white box.
  for (const Case& c : cases) {
    model::Text t;
    t.col = c.col;
    setTextField(t, "bg", true);
    EXPECT_EQ(t.bg, true);
    EXPECT_EQ(t.bgc, c.want) << c.col;
    EXPECT_EQ(t.bga, 1);
    EXPECT_EQ(t.bgp, 2);
    EXPECT_EQ(t.bgr, 1.5);
  }
  // Values set before the box is switched on must survive both switching on and off.
  model::Text kept;
  kept.bgp = 7;
  kept.bgc = "#123456";
  setTextField(kept, "bg", true);
  EXPECT_EQ(kept.bgp, 7);
  EXPECT_EQ(kept.bgc, "#123456");
  setTextField(kept, "bg", false);
  EXPECT_EQ(kept.bg, false);
  EXPECT_EQ(kept.bgp, 7);  // switching off keeps the box for next time
}

TEST(TextPanel, StepFontWrapsBothWays) {
  const std::vector<std::string> on = {"Fraunces", "Inter", "Jost"};
  struct Case {
    const char* from;
    int dir;
    const char* want;
  } cases[] = {{"Jost", 1, "Fraunces"},  {"Fraunces", -1, "Jost"}, {"Inter", 1, "Jost"},
               {"Inter", -1, "Fraunces"}, {"Syne", 1, "Fraunces"}, {"", -1, "Jost"}};
  // "Syne" and the empty name are not in the list: going on gives the first face, going back the
  // last.
  for (const Case& c : cases) EXPECT_EQ(stepFont(c.from, on, c.dir), c.want) << c.from << " " << c.dir;
  EXPECT_EQ(stepFont("Inter", {}, 1), "");
}

TEST(TextPanel, HeaderLineIsTheFirstLineCutAt28Characters) {
  EXPECT_EQ(textHeaderLine("Hello\nworld"), "Hello");
  EXPECT_EQ(textHeaderLine("abcdefghijklmnopqrstuvwxyz0123"), "abcdefghijklmnopqrstuvwxyz01");
  // Characters, not bytes: 30 two-byte letters keep 28 of them whole.
  std::string accents;
  for (int i = 0; i < 30; ++i) accents += "é";
  // "é" takes two bytes in UTF-8, so 28 characters are 56 bytes; a cut by bytes would have kept
  // 14.
  EXPECT_EQ(textHeaderLine(accents), accents.substr(0, 56));
}

}  // namespace
}  // namespace qf::editor::panel
