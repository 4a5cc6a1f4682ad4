#include "engine/editor/settings.h"

#include <gtest/gtest.h>

#include "engine/error.h"

namespace qf::editor {
namespace {

using nlohmann::json;

TEST(Settings, UnreadableStartsFromDefaults) {
  for (const json& stored : {json(), json("x"), json::array(), json::object()}) {
    json s = readSettings(stored);
    EXPECT_EQ(s["m2"], 1);
    EXPECT_EQ(s["pd"], 0);
    EXPECT_EQ(s["z"].size(), 11u);
    EXPECT_EQ(s["f"].size(), 36u);
  }
}

TEST(Settings, MigrationRunsOnceAndUnknownKeysStay) {
  json first = readSettings(json{{"pd", 4}, {"future", {1, 2}}});
  EXPECT_EQ(first["pd"], 0);
  EXPECT_EQ(first["m2"], 1);
  EXPECT_EQ(first["future"], (json{1, 2}));
  first["pd"] = 3;
  json second = readSettings(first);
  EXPECT_EQ(second["pd"], 3);
  EXPECT_EQ(second, readSettings(second));
}

TEST(Settings, OrientationAndPaperAreChecked) {
  EXPECT_FALSE(readSettings(json{{"o", "x"}}).contains("o"));
  EXPECT_EQ(readSettings(json{{"o", "p"}})["o"], "p");
  EXPECT_FALSE(readSettings(json{{"p", 5}}).contains("p"));

  const json s = readSettings(nullptr);
  EXPECT_EQ(withSetting(s, "o", "l")["o"], "l");
  EXPECT_THROW(withSetting(s, "o", "sideways"), Error);
  EXPECT_THROW(withSetting(s, "p", 3), Error);
  EXPECT_THROW(withSetting(s, "cps", json{"a", "b", "c", "d", "e", "f", "g"}), Error);
  EXPECT_EQ(withSetting(s, "z", nullptr)["z"].size(), 11u);
  EXPECT_FALSE(withSetting(withSetting(s, "mv", "spr"), "mv", nullptr).contains("mv"));
}

TEST(Settings, NewZineOrientationAndPaper) {
  const model::Fold& french = *model::findFold("french");
  const model::Fold& mini = *model::findFold("mini8");
  EXPECT_EQ(newZineOrientation(json::object(), french), 'p');
  EXPECT_EQ(newZineOrientation(json{{"o", "auto"}}, mini), 'l');
  EXPECT_EQ(newZineOrientation(json{{"o", "p"}}, mini), 'p');
  EXPECT_EQ(newZineOrientation(json{{"o", "l"}}, french), 'l');
  EXPECT_EQ(newZinePaper(json::object(), "en-US"), "Letter");
  EXPECT_EQ(newZinePaper(json{{"p", "A5"}}, "en-US"), "A5");
  EXPECT_EQ(newZinePaper(json::object(), "de-DE"), "A4");
}

}  // namespace
}  // namespace qf::editor
