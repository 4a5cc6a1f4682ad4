#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/api/engine.h"
#include "engine/api/test_calls.h"

namespace qf {
namespace {

using nlohmann::json;
using testing::act;
using testing::view;

json side(int frames) {
  json fs = json::array();
  for (int i = 0; i < frames; ++i) fs.push_back({{"id", 0}});
  return {{"frames", fs}, {"texts", json::array()}};
}

json sheet(const char* name) {
  return {{"name", name}, {"f", "mini8"}, {"vi", 0}, {"p", "A4"}, {"o", "l"}, {"pw", 297},
          {"ph", 210},    {"pad", 0},     {"rc", 0},  {"sides", json::array({side(8)})}};
}

const json kPortra = {{"id", "portra"}, {"n", "Kodak Portra 400"}, {"a", 0.5}, {"p", {{"v", 2}, {"ex", 0.08}}}};
const json kTrix = {{"id", "trix"}, {"n", "Kodak Tri-X 400"}, {"a", 1}, {"p", {{"v", 2}, {"bw", 1}}}};

json stackOf(const json& entries, const char* m = "all", json ex = json::array()) {
  return {{"on", true}, {"m", m}, {"ex", ex}, {"st", entries}};
}

// Two sheets; photos a and b on the first (b twice), c on the second, d placed nowhere.
void openZine(Engine& e) {
  json docs = json::array({sheet("Front"), sheet("Back")});
  docs[0]["sides"][0]["frames"][0] = {{"id", "a"}};
  docs[0]["sides"][0]["frames"][1] = {{"id", "b"}};
  docs[0]["sides"][0]["frames"][2] = {{"id", "b"}};
  docs[1]["sides"][0]["frames"][0] = {{"id", "c"}};
  json bank = json::array();
  for (const char* id : {"a", "b", "c", "d"}) bank.push_back({{"id", id}, {"name", std::string(id) + ".jpg"}});
  act(e, {{"a", "zine.open"},
          {"manifest", {{"qz", 3}, {"app", "Quirefold"}, {"name", "Trip"}, {"sa", 0}, {"bank", bank}, {"docs", docs}}}});
}

json docs(Engine& e) { return view(e, "manifest", {{"now", 0}})["docs"]; }

TEST(FiltersActions, TheSectionSaysWhatEachScopeHolds) {
  Engine e;
  openZine(e);
  json p = view(e, "filters.panel");
  EXPECT_EQ(p["scope"], "zine");  // no photo selected: no Photo tab
  EXPECT_EQ(p["scopes"], json::array({"sheet", "zine"}));
  EXPECT_EQ(p["empty"], "No filter yet. Pick one or more looks for every photo in this zine.");
  EXPECT_EQ(p["button"], "Choose filters…");
  EXPECT_EQ(view(e, "filters.panel", {{"scope", "photo"}})["scope"], "zine");

  ASSERT_FALSE(act(e, {{"a", "filters.set"}, {"scope", "zine"}, {"fx", stackOf({kPortra, kTrix})}}).contains("error"));
  p = view(e, "filters.panel");
  EXPECT_EQ(p["count"], "2 on");
  EXPECT_EQ(p["pills"], json::array({"Kodak Portra 400 · 50 %", "Kodak Tri-X 400 · 100 %"}));
  EXPECT_EQ(p["applied"], "Applied to every photo in this zine.");
  EXPECT_EQ(p["button"], "Edit filters…");
  EXPECT_EQ(p["ownSheets"], "");

  // Sheet scope: photos chosen out of the sheet's own (a and b; d is not on it).
  act(e, {{"a", "filters.set"}, {"scope", "sheet"}, {"fx", stackOf(json::array({kTrix}), "some", {"b", "d"})}});
  p = view(e, "filters.panel", {{"scope", "sheet"}});
  EXPECT_EQ(p["own"], true);
  EXPECT_EQ(p["applied"], "Applied to 1 of 2 photos.");
  EXPECT_EQ(view(e, "filters.panel")["ownSheets"], "1 sheet has its own filter setting.");

  act(e, {{"a", "filters.on"}, {"scope", "zine"}, {"on", false}});
  EXPECT_EQ(view(e, "filters.panel")["count"], "off");
}

TEST(FiltersActions, ApplyLandsOnTheTargetInNormalForm) {
  Engine e;
  openZine(e);
  // An empty sheet stack removes the sheet's setting rather than switching its photos off.
  act(e, {{"a", "filters.set"}, {"scope", "sheet"}, {"fx", stackOf(json::array({kTrix}))}});
  EXPECT_EQ(docs(e)[0]["fxs"], "own");
  act(e, {{"a", "filters.set"}, {"scope", "sheet"}, {"fx", stackOf(json::array())}});
  EXPECT_FALSE(docs(e)[0].contains("fxs"));

  // A photo's own look names its photo, and "Use sheet filters" takes it away.
  EXPECT_TRUE(act(e, {{"a", "filters.set"}, {"scope", "photo"}, {"fx", stackOf(json::array({kTrix}))}}).contains("error"));
  act(e, {{"a", "frame.select"}, {"panel", 1}});
  EXPECT_EQ(view(e, "filters.panel")["scope"], "photo");
  json sent = stackOf(json::array({kPortra}));
  sent["st"][0]["extra"] = 1;
  sent["st"][0]["a"] = "0.5";
  act(e, {{"a", "filters.set"}, {"scope", "photo"}, {"fx", sent}});
  json look = docs(e)[0]["sides"][0]["frames"][1]["look"];
  EXPECT_EQ(look["id"], "b");
  EXPECT_EQ(look["fx"], stackOf(json::array({kPortra})));
  EXPECT_FALSE(docs(e)[0]["sides"][0]["frames"][2].contains("look"));  // the other frame with b is its own
  EXPECT_EQ(view(e, "filters.panel", {{"scope", "photo"}})["own"], true);
  act(e, {{"a", "filters.clear"}, {"scope", "photo"}});
  EXPECT_FALSE(docs(e)[0]["sides"][0]["frames"][1].contains("look"));
  EXPECT_TRUE(act(e, {{"a", "filters.set"}, {"scope", "album"}, {"fx", nullptr}}).contains("error"));
}

TEST(FiltersActions, TheWindowOffersTheTargetsPhotosFirst) {
  Engine e;
  openZine(e);
  act(e, {{"a", "sheet.activate"}, {"sheet", 1}});
  json w = view(e, "filters.window", {{"scope", "sheet"}});
  EXPECT_EQ(w["title"], "Filters · photos on the sheet “Back”");
  EXPECT_EQ(w["apply"], "Apply to sheet");
  EXPECT_EQ(w["stack"], stackOf(json::array()));
  std::vector<std::string> order;
  for (const json& p : w["photos"]) order.push_back(p["id"].get<std::string>() + (p["placed"] ? "+" : "-"));
  EXPECT_EQ(order, (std::vector<std::string>{"c+", "a-", "b-", "d-"}));

  // The working copy of a switched-off stack starts switched on.
  act(e, {{"a", "filters.set"}, {"scope", "zine"}, {"fx", stackOf(json::array({kTrix}))}});
  act(e, {{"a", "filters.on"}, {"scope", "zine"}, {"on", false}});
  w = view(e, "filters.window", {{"scope", "zine"}});
  EXPECT_EQ(w["stack"]["on"], true);
  EXPECT_EQ(w["title"], "Filters · every photo in “Trip”");
}

TEST(FiltersActions, OwnFiltersAreSavedUnderFreeNames) {
  struct Step {
    const char* n;
    const char* from;
    const char* kept;
  };
  const std::vector<Step> steps = {
      {"Kodak Portra 400", "Kodak Portra 400", "Kodak Portra 400 (mine)"},
      {"Kodak Portra 400", "Kodak Portra 400", "Kodak Portra 400 (mine 2)"},
      {"Kodak Portra 400 (mine 2)", "", "Kodak Portra 400 (mine 3)"},
      {"Kodak Gold 200 (copy 4)", "Kodak Gold 200 (copy 4)", "Kodak Gold 200 (mine)"},
      {"  Evening  ", "Kodak Gold 200", "Evening"},
      {"   ", "", "My filter"},
  };
  Engine e;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.n);
    json r = act(e, {{"a", "filters.save"}, {"n", s.n}, {"from", s.from}, {"p", {{"v", 2}, {"ct", 0.1}}}});
    EXPECT_EQ(r["n"], s.kept);
    EXPECT_EQ(r["toast"], std::string("Saved “") + s.kept + "” to My filters");
    EXPECT_EQ(r["id"].get<std::string>().rfind("ui", 0), 0u);
    EXPECT_EQ(r["settings"]["fxc"].back(), (json{{"id", r["id"]}, {"n", s.kept}, {"p", {{"v", 2}, {"ct", 0.1}}}}));
  }
}

TEST(FiltersActions, OwnFiltersUpdateStarAndDelete) {
  Engine e;
  std::string id = act(e, {{"a", "filters.save"}, {"n", "Dusk"}, {"from", ""}, {"p", json::object()}})["id"];
  json r = act(e, {{"a", "filters.update"}, {"id", id}, {"n", " "}, {"p", {{"ex", 0.2}}}});
  EXPECT_EQ(r["toast"], "Updated “Untitled filter”");
  EXPECT_EQ(r["settings"]["fxc"][0]["p"], (json{{"ex", 0.2}}));
  EXPECT_TRUE(act(e, {{"a", "filters.update"}, {"id", "unknown"}, {"n", "x"}, {"p", json::object()}}).contains("error"));

  act(e, {{"a", "filters.favourite"}, {"id", "trix"}, {"on", true}});
  act(e, {{"a", "filters.favourite"}, {"id", id}, {"on", true}});
  r = act(e, {{"a", "filters.favourite"}, {"id", "trix"}, {"on", true}});
  EXPECT_EQ(r["settings"]["fxf"], json::array({id, "trix"}));  // starred again: moved to the end

  r = act(e, {{"a", "filters.delete"}, {"id", id}});
  EXPECT_EQ(r["ask"]["title"], "Delete “Untitled filter” from My filters? Zines that use it keep their copy.");
  EXPECT_EQ(view(e, "settings")["fxc"].size(), 1u);
  r = act(e, {{"a", "filters.delete"}, {"id", id}, {"confirmed", true}});
  EXPECT_EQ(r["settings"]["fxc"], json::array());
  EXPECT_EQ(r["settings"]["fxf"], json::array({"trix"}));
}

}  // namespace
}  // namespace qf
