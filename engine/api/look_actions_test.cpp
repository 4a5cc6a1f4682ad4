// Looks through the engine's front door: where stacks are kept, which one a
// photo follows, checks on what comes in, own filters and favourites.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/api/engine.h"
#include "engine/api/test_calls.h"

namespace qf {
namespace {

using nlohmann::json;
using testing::act;
using testing::blankSheet;
using testing::view;

// Two sheets, a photo on each sheet's panel 7.
void openZine(Engine& e) {
  // The sheets start blank, and only frame 7 on side 0 of each gets a picture, whose id must match
  // an entry in the bank. Every other frame stays empty, which a later test relies on.
  json docs = json::array({blankSheet("mini8", 0, 8), blankSheet("mini8", 0, 8)});
  docs[0]["sides"][0]["frames"][7] = {{"id", "ip"}};
  docs[1]["sides"][0]["frames"][7] = {{"id", "iq"}};
  json manifest = {{"qz", 3}, {"app", "Quirefold"}, {"name", "Z"}, {"sa", 0},
                   {"bank", json::array({{{"id", "ip"}, {"name", "p.jpg"}}, {{"id", "iq"}, {"name", "q.jpg"}}})},
                   {"docs", docs}};
  ASSERT_FALSE(act(e, {{"a", "zine.open"}, {"manifest", manifest}}).contains("error"));
}

// Builds a one-entry stack whose id doubles as its name. It leaves out the "on" and "m" fields, so
// tests can see them filled in.
json stack(const char* id, double a, json p = json::object()) {
  return {{"st", json::array({{{"id", id}, {"n", id}, {"a", a}, {"p", p}}})}};
}

// The clock is fixed at 0, so two manifests differ only where the zine does.
json manifest(Engine& e) { return view(e, "manifest", {{"now", 0}}); }

// Sets a stack at each of the three levels, then clears them one by one to see what each target
// falls back to.
TEST(LookActions, StacksLandOnTheZineASheetAndAPhotoAndComeBackInNormalForm) {
  Engine e;
  openZine(e);
  ASSERT_FALSE(act(e, {{"a", "look.set"}, {"scope", "zine"}, {"fx", stack("gold", 1, {{"v", 2}})}}).contains("error"));
  ASSERT_FALSE(act(e, {{"a", "look.set"}, {"scope", "sheet"}, {"sheet", 1}, {"fx", stack("trix", 0.5)}}).contains("error"));
  ASSERT_FALSE(
      act(e, {{"a", "look.set"}, {"scope", "photo"}, {"sheet", 0}, {"panel", 7}, {"fx", stack("hp5", 1)}}).contains("error"));
  json m = manifest(e);
  EXPECT_EQ(m["fx"]["st"][0]["id"], "gold");
  // Neither "on" nor "m" was sent; both are added when the stack is put in normal form.
  EXPECT_EQ(m["fx"]["on"], true);
  EXPECT_EQ(m["fx"]["m"], "all");
  EXPECT_EQ(m["docs"][1]["fxs"], "own");
  EXPECT_EQ(m["docs"][1]["fx"]["st"][0]["a"], 0.5);
  // The look records the id of the picture it was made for, and that is what ties it to the frame.
  EXPECT_EQ(m["docs"][0]["sides"][0]["frames"][7]["look"]["id"], "ip");
  EXPECT_EQ(m["docs"][0]["sides"][0]["frames"][7]["look"]["fx"]["st"][0]["id"], "hp5");

  // Clearing: the photo follows the sheet again, the sheet the zine; "off" shows nothing.
  act(e, {{"a", "look.set"}, {"scope", "photo"}, {"sheet", 0}, {"panel", 7}, {"fx", nullptr}});
  act(e, {{"a", "look.set"}, {"scope", "sheet"}, {"sheet", 1}, {"fx", nullptr}});
  act(e, {{"a", "look.set"}, {"scope", "sheet"}, {"sheet", 0}, {"fx", nullptr}, {"off", true}});
  m = manifest(e);
  EXPECT_FALSE(m["docs"][0]["sides"][0]["frames"][7].contains("look"));
  EXPECT_FALSE(m["docs"][1].contains("fxs"));
  // Off is stored on the sheet as a value of its own, unlike sheet 1, whose fxs disappears
  // altogether.
  EXPECT_EQ(m["docs"][0]["fxs"], "off");
  json s0 = view(e, "look.stack", {{"scope", "sheet"}, {"sheet", 0}});
  EXPECT_TRUE(s0["off"].get<bool>());
  // Nothing applies to sheet 0 although the zine still has "gold"; sheet 1, having been cleared,
  // picks that same stack up.
  EXPECT_TRUE(s0["inForce"].is_null());
  json s1 = view(e, "look.stack", {{"scope", "sheet"}, {"sheet", 1}});
  EXPECT_EQ(s1["inForce"]["st"][0]["id"], "gold");
  // Only sheet 0 counts, through its "off"; sheet 1 follows the zine again.
  EXPECT_EQ(view(e, "look.stack", {{"scope", "zine"}})["ownSheets"], 1);
}

// The cases run in order against one stack, so accepted changes build up from row to row while
// refused ones must leave no trace.
TEST(LookActions, StrengthsAndParametersAreCheckedAgainstTheirRanges) {
  Engine e;
  openZine(e);
  act(e, {{"a", "look.set"}, {"scope", "zine"}, {"fx", stack("mine", 1, {{"ex", 0.5}})}});
  struct Case {
    json a;
    bool refused;
  };
  // Values sit close to the limits where that tells most: "ex" accepts -1 but refuses 1.01. Index
  // 3 is refused because the stack has a single entry.
  const Case cases[] = {
      {{{"a", "look.strength"}, {"index", 0}, {"value", 0.25}}, false},
      {{{"a", "look.strength"}, {"index", 0}, {"value", 1.5}}, true},
      {{{"a", "look.strength"}, {"index", 3}, {"value", 0.5}}, true},
      {{{"a", "look.param"}, {"index", 0}, {"k", "ex"}, {"v", -1}}, false},
      {{{"a", "look.param"}, {"index", 0}, {"k", "ex"}, {"v", 1.01}}, true},
      {{{"a", "look.param"}, {"index", 0}, {"k", "fd"}, {"v", 0.4}}, true},
      {{{"a", "look.param"}, {"index", 0}, {"k", "wp"}, {"v", 0.79}}, true},
      {{{"a", "look.param"}, {"index", 0}, {"k", "gs"}, {"v", 3}}, false},
      {{{"a", "look.param"}, {"index", 0}, {"k", "ssc"}, {"v", "teal"}}, true},
      {{{"a", "look.param"}, {"index", 0}, {"k", "bw"}, {"v", true}}, false},
      {{{"a", "look.param"}, {"index", 0}, {"k", "hx"}, {"v", {{1, 2, 3}}}}, true},
      {{{"a", "look.set"}, {"fx", stack("x", 1, {{"ha", 2}})}}, true},
  };
  for (const Case& c : cases) {
    json a = c.a;
    a["scope"] = "zine";
    // Taken afresh for each case, since the accepted rows before it have changed the stack.
    const json before = manifest(e)["fx"];
    json r = act(e, a);
    EXPECT_EQ(r.contains("error"), c.refused) << a.dump() << " " << r.dump();
    if (c.refused) {
      EXPECT_EQ(manifest(e)["fx"], before) << "a refused change leaves the stack as it was";
    }
  }
  json fx = manifest(e)["fx"];
  // What remains is the sum of the accepted rows: strength 0.25 from the first, "ex" at -1 and
  // "bw" switched on.
  EXPECT_EQ(fx["st"][0]["a"], 0.25);
  EXPECT_EQ(fx["st"][0]["p"]["ex"], -1);
  EXPECT_EQ(fx["st"][0]["p"]["bw"], true);
}

TEST(LookActions, APhotoLookIsUndoneAndOnlyForAFrameWithAPhoto) {
  Engine e;
  openZine(e);
  // Gives undo a state to return to; the second checkpoint, after the look is set, makes that look
  // a step that can be undone.
  act(e, {{"a", "checkpoint"}});
  act(e, {{"a", "frame.select"}, {"panel", 7}});
  // No panel is passed, so the target comes from the frame selected just before.
  ASSERT_FALSE(act(e, {{"a", "look.set"}, {"scope", "photo"}, {"fx", stack("gold", 1)}}).contains("error"));
  EXPECT_EQ(view(e, "look.stack", {{"scope", "photo"}})["fx"]["st"][0]["id"], "gold");
  act(e, {{"a", "checkpoint"}});
  act(e, {{"a", "undo"}});
  EXPECT_FALSE(manifest(e)["docs"][0]["sides"][0]["frames"][7].contains("look"));
  // An empty frame takes no photo look.
  EXPECT_TRUE(act(e, {{"a", "look.set"}, {"scope", "photo"}, {"panel", 0}, {"fx", stack("gold", 1)}}).contains("error"));
}

// Each saved name is taken for the rows after it, so the order of the table matters.
TEST(LookActions, SavedFiltersGetFreeNamesAndFavouritesFollowThem) {
  Engine e;
  struct Case {
    const char* wanted;
    const char* from;
    const char* want;
  };
  // "  Dusk " is trimmed and takes the name "Dusk", which is why the last row gets "Dusk (mine)".
  // A name equal to its "from" is marked as the user's own even the first time. Asking for "Kodak
  // Gold 200 (mine 2)" once that is taken counts on to "(mine 3)" and adds no second suffix.
  const Case cases[] = {
      {"  Dusk ", "", "Dusk"},
      {"", "", "My filter"},
      {"Kodak Gold 200", "Kodak Gold 200", "Kodak Gold 200 (mine)"},
      {"Kodak Gold 200", "Kodak Gold 200", "Kodak Gold 200 (mine 2)"},
      {"Kodak Gold 200 (mine 2)", "Kodak Gold 200", "Kodak Gold 200 (mine 3)"},
      {"Dusk (copy)", "", "Dusk (copy)"},
      {"Dusk", "", "Dusk (mine)"},
  };
  std::string firstId;
  for (const Case& c : cases) {
    json r = act(e, {{"a", "looks.save"}, {"n", c.wanted}, {"from", c.from}, {"p", {{"v", 2}, {"ex", 0.2}}}});
    EXPECT_EQ(r["n"], c.want) << c.wanted;
    // Checks the start of the id: "u" is put in front by the save action and "i" is the first
    // character of the generated part.
    EXPECT_EQ(r["id"].get<std::string>().rfind("ui", 0), 0u);
    if (firstId.empty()) firstId = r["id"];
  }
  EXPECT_TRUE(act(e, {{"a", "looks.save"}, {"n", "Bad"}, {"p", {{"gr", 9}}}}).contains("error"));
  act(e, {{"a", "looks.favourite"}, {"id", "trix"}, {"on", 1}});
  act(e, {{"a", "looks.favourite"}, {"id", firstId}, {"on", 1}});
  EXPECT_TRUE(act(e, {{"a", "looks.favourite"}, {"id", "nosuch"}, {"on", 1}}).contains("error"));
  // Favourites keep the order in which they were marked, presets and own filters together.
  EXPECT_EQ(view(e, "looks")["favourites"], json({"trix", firstId}));
  // Without "confirmed" the call only asks, so the filter is still there for the next call to
  // delete.
  json ask = act(e, {{"a", "looks.delete"}, {"id", firstId}});
  EXPECT_EQ(ask["ask"]["title"], "Delete “Dusk” from My filters? Zines that use it keep their copy.");
  json done = act(e, {{"a", "looks.delete"}, {"id", firstId}, {"confirmed", true}});
  // Deleting a filter also drops it from the favourites, leaving the preset.
  EXPECT_EQ(done["settings"]["fxf"], json({"trix"}));
  // Seven names were saved and one deleted, which leaves six; the refused "Bad" filter added
  // nothing.
  EXPECT_EQ(done["settings"]["fxc"].size(), std::size(cases) - 1);
}

TEST(LookActions, TheCatalogueListsTwelveFilmLooksAndTheSliders) {
  Engine e;
  json v = view(e, "looks");
  // The first and last ids are checked along with the count, so reordering the ends of the
  // catalogue shows up here too.
  ASSERT_EQ(v["presets"].size(), 12u);
  EXPECT_EQ(v["presets"][0]["id"], "portra");
  EXPECT_EQ(v["presets"][11]["id"], "hp5");
  for (const json& p : v["presets"]) EXPECT_EQ(p["p"]["v"], 2) << p["id"];
  EXPECT_EQ(v["defaults"]["wp"], 1);
  EXPECT_EQ(v["defaults"]["ssc"], "#2F6A5E");
  EXPECT_FALSE(v["defaults"].contains("gc")) << "film-only keys are filled in when a film look is opened";
}

}  // namespace
}  // namespace qf
