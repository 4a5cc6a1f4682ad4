/*
 * Follows settings from the stored object to the values in use: repair and migration on reading,
 * checks on each change, defaults, and the choices made for a new zine. Most cases start from a
 * null object passed through readSettings, which gives the smallest valid settings. Dropping a bad
 * stored value and throwing on a bad new one are tested side by side, since both rest on the same
 * checks.
 */
#include "engine/editor/settings.h"

#include <gtest/gtest.h>

#include "engine/error.h"

namespace qf::editor {
namespace {

using nlohmann::json;

TEST(Settings, UnreadableStartsFromDefaults) {
  // Null, a string and an array must all end up like an empty object. The sizes 11 and 36 are
  // those of the complete z and f lists, so they change when a catalogue does.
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
  // m2 is set by now, so this stands for a choice made after the reset and must survive the next
  // reading. Reading a third time must change nothing more.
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
  // Seven sizes are more than model::maxCustomPapers allows, and the whole list is refused.
  EXPECT_THROW(withSetting(s, "cps", json{"a", "b", "c", "d", "e", "f", "g"}), Error);
  // Null brings back the full z list, whereas for mv on the next line it removes the key and does
  // not write the default.
  EXPECT_EQ(withSetting(s, "z", nullptr)["z"].size(), 11u);
  EXPECT_FALSE(withSetting(withSetting(s, "mv", "spr"), "mv", nullptr).contains("mv"));
}

TEST(Settings, EveryKeyHasItsDefault) {
  const json empty = readSettings(nullptr);
  // A null value here stands for a key without a default. m2 and pd are already in the object, put
  // there by the migration; the others are answered from the defaults.
  const struct {
    const char* key;
    json value;
  } defaults[] = {
      {"m2", 1},        {"o", "auto"},      {"cps", json::array()}, {"pd", 0},          {"rc", 0},
      {"mv", "sheet"},  {"lang", "auto"},   {"upa", true},          {"gph", true},      {"am", "all"},
      {"amr", true},    {"ams", 0.5},       {"amd", true},          {"flo", "date"},    {"dpi", 200},
      {"exd", nullptr}, {"exa", false},     {"mgOn", false},        {"mg", {0, 0, 0, 0}}, {"bl", 1.5},
      {"gO", true},     {"gC", true},       {"gF", false},          {"gk", 0.35},       {"fxc", json::array()},
      {"fxf", json::array()}, {"fxm", false}, {"libList", false},   {"zst", nullptr},   {"pha", false},
      {"phz", 120},     {"phv", nullptr},   {"tour", nullptr},       {"mpx", 250},
      {"mkT", {{"k", "pen"}, {"c", "#1E1A16"}, {"w", 6}, {"er", "px"}, {"ew", 20}}},
  };
  for (const auto& d : defaults) EXPECT_EQ(setting(empty, d.key), d.value) << d.key;
  EXPECT_EQ(setting(empty, "z").size(), 11u);
  // A chosen value wins; the page can have everything filled in at once.
  json s = withSetting(empty, "dpi", 300);
  EXPECT_EQ(setting(s, "dpi"), 300);
  // The stored 300 must win over the default 200, p must come from the language, and exd must stay
  // absent because it has no default.
  json full = withDefaults(s, "en-US");
  EXPECT_EQ(full["dpi"], 300);
  EXPECT_EQ(full["bl"], 1.5);
  EXPECT_EQ(full["p"], "Letter");
  EXPECT_FALSE(full.contains("exd"));
}

TEST(Settings, StoredValuesThatDoNotFitAreDroppedOrBroughtIntoRange) {
  // With m2 present the migration does not run, so pd goes from 35 to its upper bound 20 and is
  // not reset to 0.
  json s = readSettings(json{{"m2", 1},  {"dpi", 250},          {"mv", "grid"}, {"upa", "yes"}, {"pd", 35},
                             {"gk", 0},  {"mg", {1, 2, 3}},     {"bl", -1},     {"exd", "/x"},  {"tour", {{"s", 2}}}});
  EXPECT_FALSE(s.contains("dpi"));
  EXPECT_FALSE(s.contains("mv"));
  EXPECT_FALSE(s.contains("upa"));
  EXPECT_FALSE(s.contains("mg"));
  EXPECT_EQ(s["pd"], 20);
  // Below the lower bound of 0.1, so the value is raised to it and not dropped.
  EXPECT_EQ(s["gk"], 0.1);
  EXPECT_EQ(s["bl"], 0);
  EXPECT_EQ(s["exd"], "/x");
  EXPECT_EQ(s["tour"], (json{{"s", 2}}));

  EXPECT_THROW(withSetting(s, "dpi", 123), Error);
  EXPECT_THROW(withSetting(s, "flo", "size"), Error);
  // A single string among the numbers refuses all four margins, while the 40 below is only brought
  // down to 15.
  EXPECT_THROW(withSetting(s, "mg", json{1, 2, 3, "4"}), Error);
  EXPECT_EQ(withSetting(s, "rc", 25)["rc"], 20);
  EXPECT_EQ(withSetting(s, "mg", json{1, 2, 3, 40})["mg"], (json{1, 2, 3, 15}));
  EXPECT_EQ(withSetting(s, "someday", "x")["someday"], "x");
}

TEST(Settings, FirstFontIsTheFirstSwitchedOn) {
  json s = readSettings(nullptr);
  std::string first = s["f"][0]["id"];
  std::string second = s["f"][1]["id"];
  EXPECT_EQ(firstFont(s), first);
  // Switching off the first entry must move the choice to the next one in list order.
  s["f"][0]["on"] = 0;
  EXPECT_EQ(firstFont(s), second);
}

TEST(Settings, NewZineOrientationAndPaper) {
  // The two folds differ in their own orientation, p and l, so each explicit setting is tried on
  // the fold that would answer the opposite.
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
