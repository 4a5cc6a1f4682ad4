/*
 * Drives the filter stacks through the engine: act changes it, view reads it back as JSON, and the
 * tests compare that JSON. Each test makes its own Engine, so no state passes between them; three
 * load the same two-sheet zine with openZine and the last needs no zine. A stack goes in by
 * look.set, which the zine keeps, or by filters.working, which alters only what the sheets are
 * drawn with. Within a test the order counts, as later checks rest on the stacks and selection set
 * before them.
 */
#include <map>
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
  // Id 0 stands for a frame without a photo; openZine overwrites the frames it fills.
  for (int i = 0; i < frames; ++i) fs.push_back({{"id", 0}});
  return {{"frames", fs}, {"texts", json::array()}};
}

json sheet(const char* name) {
  return {{"name", name}, {"f", "mini8"}, {"vi", 0}, {"p", "A4"}, {"o", "l"}, {"pw", 297},
          {"ph", 210},    {"pad", 0},     {"rc", 0},  {"sides", json::array({side(8)})}};
}

const json kPortra = {{"id", "portra"}, {"n", "Kodak Portra 400"}, {"a", 0.5}, {"p", {{"v", 2}, {"ex", 0.08}}}};
const json kTrix = {{"id", "trix"}, {"n", "Kodak Tri-X 400"}, {"a", 1}, {"p", {{"v", 2}, {"bw", 1}}}};

// Two entries may be passed in bare braces, which nlohmann reads as an array. A single entry has
// to come wrapped in json::array, since braces around one json value can be taken as that value
// itself, and st would then hold an object instead of a list.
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
  // The order of the bank matters: the window test expects the photos that are not on its sheet in
  // this order.
  for (const char* id : {"a", "b", "c", "d"}) bank.push_back({{"id", id}, {"name", std::string(id) + ".jpg"}});
  act(e, {{"a", "zine.open"},
          {"manifest", {{"qz", 3}, {"app", "Quirefold"}, {"name", "Trip"}, {"sa", 0}, {"bank", bank}, {"docs", docs}}}});
}

// Reads the zine as it would be saved, not as it is drawn.
json docs(Engine& e) { return view(e, "manifest", {{"now", 0}})["docs"]; }

TEST(FiltersActions, TheSectionSaysWhatEachScopeHolds) {
  Engine e;
  openZine(e);
  json p = view(e, "filters.panel");
  EXPECT_EQ(p["scope"], "zine");  // no photo selected: no Photo tab
  EXPECT_EQ(p["scopes"], json::array({"sheet", "zine"}));
  EXPECT_EQ(p["empty"], "No filter yet. Pick one or more looks for every photo in this zine.");
  EXPECT_EQ(p["button"], "Choose filters…");
  // Asking for the photo scope with no photo selected falls back to the zine instead of failing.
  EXPECT_EQ(view(e, "filters.panel", {{"scope", "photo"}})["scope"], "zine");

  // An assertion that ends the test, because the checks below all read a panel that this stack has
  // filled.
  ASSERT_FALSE(act(e, {{"a", "look.set"}, {"scope", "zine"}, {"fx", stackOf({kPortra, kTrix})}}).contains("error"));
  p = view(e, "filters.panel");
  EXPECT_EQ(p["count"], "2 on");
  // The entry's strength a is shown as a percentage: 0.5 gives 50 % and 1 gives 100 %.
  EXPECT_EQ(p["pills"], json::array({"Kodak Portra 400 · 50 %", "Kodak Tri-X 400 · 100 %"}));
  EXPECT_EQ(p["applied"], "Applied to every photo in this zine.");
  EXPECT_EQ(p["button"], "Edit filters…");
  EXPECT_EQ(p["ownSheets"], "");

  // Sheet scope: photos chosen out of the sheet's own (a and b; d is not on it).
  act(e, {{"a", "look.set"}, {"scope", "sheet"}, {"fx", stackOf(json::array({kTrix}), "some", {"b", "d"})}});
  p = view(e, "filters.panel", {{"scope", "sheet"}});
  EXPECT_EQ(p["own"], true);
  // The total is 2, not 3, because b counts once though it fills two frames; d is in the list but
  // not on the sheet, so it adds nothing. That leaves b as the one photo that splits the sheet,
  // hence 1 of 2.
  EXPECT_EQ(p["applied"], "Applied to 1 of 2 photos.");
  EXPECT_EQ(view(e, "filters.panel")["ownSheets"], "1 sheet has its own filter setting.");

  json off = stackOf({kPortra, kTrix});
  off["on"] = false;
  act(e, {{"a", "look.set"}, {"scope", "zine"}, {"fx", off}});
  // The switch wins over the entries: the stack still holds two, yet the count does not say "2
  // on".
  EXPECT_EQ(view(e, "filters.panel")["count"], "off");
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
  // Folds id and placed into one string so that a single comparison checks both. Placed means on
  // the target sheet: a and b sit on Front and still get a minus here, where the target is Back.
  for (const json& p : w["photos"]) order.push_back(p["id"].get<std::string>() + (p["placed"] ? "+" : "-"));
  EXPECT_EQ(order, (std::vector<std::string>{"c+", "a-", "b-", "d-"}));

  // The working copy of a switched-off stack starts switched on.
  act(e, {{"a", "look.set"}, {"scope", "zine"}, {"fx", stackOf(json::array({kTrix}))}});
  act(e, {{"a", "filters.on"}, {"scope", "zine"}, {"on", false}});
  w = view(e, "filters.window", {{"scope", "zine"}});
  // The stored stack was switched off just above, so this value cannot have been copied from it.
  EXPECT_EQ(w["stack"]["on"], true);
  EXPECT_EQ(w["title"], "Filters · every photo in “Trip”");
}

TEST(FiltersActions, TheSheetsBehindTheWindowShowItsWorkingStack) {
  Engine e;
  openZine(e);
  act(e, {{"a", "look.set"}, {"scope", "zine"}, {"fx", stackOf(json::array({kPortra}))}});
  json images = json::object();
  for (const char* id : {"a", "b", "c"}) images[id] = {{"full", {{"w", 40}, {"h", 30}}}};
  // The look key each photo of a sheet is drawn with, by photo id.
  auto keys = [&](int sheet) {
    json list = json::parse(e.drawList(json{{"what", "sheet"}, {"sheet", sheet}, {"width", 300}, {"images", images}}.dump()));
    std::map<std::string, std::string> out;
    // An image op carries the photo id at index 1 and the look key at index 3. A photo drawn
    // twice, like b, keeps the key of its last op.
    for (const json& op : list)
      if (op[0] == "image") out[op[1]] = op[3];
    return out;
  };
  const std::string portra = view(e, "filters.key", {{"fx", stackOf(json::array({kPortra}))}});
  const std::string trix = view(e, "filters.key", {{"fx", stackOf(json::array({kTrix}))}});
  // An empty key means no look, so the comparisons below would prove nothing if this one were
  // empty.
  ASSERT_FALSE(portra.empty());
  EXPECT_EQ(keys(0)["a"], portra);

  // A sheet's working stack shows on that sheet only; an empty one shows no look there.
  act(e, {{"a", "filters.working"}, {"working", {{"scope", "sheet"}, {"stack", stackOf(json::array({kTrix}))}}}});
  EXPECT_EQ(keys(0)["a"], trix);
  // The sheet scope means the current sheet, Front, so c on Back keeps the zine's stack.
  EXPECT_EQ(keys(1)["c"], portra);
  act(e, {{"a", "filters.working"}, {"working", {{"scope", "sheet"}, {"stack", stackOf(json::array())}}}});
  // An empty working stack replaces the zine's stack; it does not let it show through.
  EXPECT_EQ(keys(0)["a"], "");

  // One photo's: that photo alone.
  act(e, {{"a", "frame.select"}, {"panel", 0}});
  act(e, {{"a", "filters.working"}, {"working", {{"scope", "photo"}, {"stack", stackOf(json::array({kTrix}))}}}});
  EXPECT_EQ(keys(0)["a"], trix);
  // The photo's working stack took the place of the sheet's empty one, so b is back to the zine's
  // look.
  EXPECT_EQ(keys(0)["b"], portra);

  // Closed: the zine as it is, which the window never changed.
  act(e, {{"a", "filters.working"}, {"working", nullptr}});
  EXPECT_EQ(keys(0)["a"], portra);
  // The saved zine is checked as well, since a correct drawing would not reveal an entry left
  // behind in the frame or the sheet.
  EXPECT_FALSE(docs(e)[0]["sides"][0]["frames"][0].contains("look"));
  EXPECT_FALSE(docs(e)[0].contains("fxs"));
}

TEST(FiltersActions, CardsPutFavouritesFirstAndTheEditorFillsFilmDefaults) {
  Engine e;
  std::string own = act(e, {{"a", "looks.save"}, {"n", "Dusk"}, {"p", {{"v", 2}, {"bw", 1}}}})["id"];
  act(e, {{"a", "looks.favourite"}, {"id", "trix"}, {"on", 1}});
  act(e, {{"a", "looks.favourite"}, {"id", "gold"}, {"on", 1}});
  json groups = view(e, "filters.cards");
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[0]["title"], "Presets");
  std::vector<std::string> first;
  for (int i = 0; i < 3; ++i) first.push_back(groups[0]["cards"][i]["id"]);
  EXPECT_EQ(first, (std::vector<std::string>{"trix", "gold", "portra"}));
  // Favourites are moved to the front, not repeated, so the group keeps its size.
  EXPECT_EQ(groups[0]["cards"].size(), 12u);
  EXPECT_EQ(groups[1]["cards"][0]["id"], own);
  EXPECT_EQ(groups[1]["cards"][0]["own"], true);

  // A film look in black and white has no grain colour; a preset's stored parameters come back for Reset.
  json ed = view(e, "filters.editor", {{"entry", {{"id", own}, {"n", "Dusk"}, {"a", 1}, {"p", {{"v", 2}, {"bw", 1}}}}}});
  EXPECT_EQ(ed["own"], true);
  EXPECT_EQ(ed["from"], "Dusk");
  // The entry passed in has neither gc nor wp; the editor filled in both.
  EXPECT_DOUBLE_EQ(ed["p"]["gc"].get<double>(), 0);
  EXPECT_DOUBLE_EQ(ed["p"]["wp"].get<double>(), 1);
  bool grainColour = false;
  for (const json& g : ed["groups"])
    for (const json& r : g["params"]) grainColour = grainColour || r["k"] == "gc";
  // The value is filled in above, but no control is offered for it.
  EXPECT_FALSE(grainColour);
  ed = view(e, "filters.editor", {{"entry", {{"id", "portra"}, {"n", "Kodak Portra 400"}, {"a", 1}, {"p", {{"v", 2}, {"hx", json::array()}}}}}});
  EXPECT_EQ(ed["hidden"], true);
  EXPECT_EQ(ed["own"], false);
  // The entry has no ex of its own, so 0.08 can only come from the preset.
  EXPECT_DOUBLE_EQ(ed["stored"]["ex"].get<double>(), 0.08);

  json fresh = view(e, "filters.newFilter", {{"now", 1700000000000}, {"rnd", "abcdef"}});
  // Dusk is the one look saved so far, and the new filter is numbered 2.
  EXPECT_EQ(fresh["n"], "My filter 2");
  EXPECT_EQ(fresh["id"].get<std::string>().rfind("newi", 0), 0u);
  EXPECT_EQ(fresh["p"]["v"], 2);
  // A new filter starts in colour and gets 0.35, where the black and white look above got 0.
  EXPECT_DOUBLE_EQ(fresh["p"]["gc"].get<double>(), 0.35);
}

}  // namespace
}  // namespace qf
