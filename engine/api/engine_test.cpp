/*
 * Drives the engine through its text front door and checks what comes back. Each test builds its
 * own Engine, sends actions as JSON, then reads the result through views, the pointer entry or the
 * drawing entries, so request parsing and answer writing are exercised along with the rules behind
 * them. State builds up inside one Engine, so the order of calls in a test matters: settings are
 * loaded or a zine started first, and later expectations count on earlier toggles. The font
 * catalogue and the C locale belong to the process rather than to an Engine.
 */
#include "engine/api/engine.h"
#include "engine/api/test_calls.h"

#include <algorithm>
#include <clocale>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/api/engine_state.h"
#include "engine/draw/draw_list.h"

namespace qf {
namespace {

using nlohmann::json;
using testing::view;

// Goes through text both ways, and json::parse throws if the answer is not valid JSON, so a
// malformed answer fails the calling test by itself.
json dispatch(Engine& e, const json& action) { return json::parse(e.dispatch(action.dump())); }

// The multiplication sign as UTF-8 bytes with a space on each side, as paper names spell it: "200"
// + times + "300 mm".
const std::string times = " \xC3\x97 ";

// Relies on the table being a std::map: its keys come out in ascending order, so the names need no
// sorting before they are compared with listed().
template <typename Table>
std::vector<std::string> registered(const Table& table) {
  std::vector<std::string> names;
  for (const auto& [name, fn] : table) names.emplace_back(name);
  return names;
}

// Sorts a copy to match the map order of registered(). Duplicates are kept on purpose: a map holds
// a key once, so a name listed twice makes the two vectors differ in length.
template <size_t N>
std::vector<std::string> listed(const std::string_view (&names)[N]) {
  std::vector<std::string> out(std::begin(names), std::end(names));
  std::sort(out.begin(), out.end());
  return out;
}

// The listing in engine.h is the surface's one account: an action or view
// added, renamed or dropped without it fails here (and a name listed twice).
TEST(Engine, TheListingIsTheRegisteredSurface) {
  EXPECT_EQ(listed(kActionNames), registered(api::tables().actions));
  EXPECT_EQ(listed(kViewNames), registered(api::tables().views));
}

TEST(Engine, LoadAnswersTheCleanedSettings) {
  Engine e;
  // Two stored rows go in, one with an id no fold has. The 11 rows that come out are as many as
  // the catalogue's folds: "old" is dropped, the missing folds are added, and spine keeps its
  // first place. The key "keep", which is no list, survives the cleaning.
  json r = dispatch(e, {{"a", "settings.load"},
                        {"s", {{"z", {{{"id", "spine"}, {"on", 1}}, {{"id", "old"}, {"on", 1}}}}, {"keep", true}}},
                        {"lang", "en-US"}});
  ASSERT_EQ(r["ok"], true) << r;
  EXPECT_EQ(r["settings"]["z"][0]["id"], "spine");
  EXPECT_EQ(r["settings"]["z"].size(), 11u);
  EXPECT_EQ(r["settings"]["keep"], true);
  EXPECT_EQ(view(e, "settings"), r["settings"]);

  json c = view(e, "chooser");
  EXPECT_EQ(c["fold"], "spine");
  EXPECT_EQ(c["paper"], "Letter");
  EXPECT_EQ(c["orientation"], "p");
  // The ratio is height over width, so upright Letter gives 279.4 / 215.9, about 1.29.
  EXPECT_DOUBLE_EQ(c["ratio"].get<double>(), 279.4 / 215.9);
}

TEST(Engine, RefusedActionsAnswerAnErrorAndChangeNothing) {
  Engine e;
  dispatch(e, {{"a", "settings.load"}, {"s", nullptr}, {"lang", "de"}});
  // Fold and variant are chosen first so that the snapshots below hold choices made by actions,
  // which a wrongful reset would disturb.
  dispatch(e, {{"a", "chooser.fold"}, {"id", "roll"}});
  dispatch(e, {{"a", "chooser.variant"}, {"vi", 1}});
  const std::string settings = e.view("settings", "{}");
  const std::string chooser = e.view("chooser", "{}");

  // The first four fail before any handler runs: no JSON, no object, no action name, an unknown
  // name. The rest reach a handler with an index out of range, a wrong type, an unknown id or a
  // bad value. Some sit right at the edge: 36 is one past the last of the 36 fonts, and 49.9 is
  // just under the 50 mm minimum.
  const std::string bad[] = {
      "not json",
      "[1,2]",
      R"({"b":1})",
      R"({"a":"nope"})",
      R"({"a":"chooser.variant","vi":7})",
      R"({"a":"chooser.variant","vi":"1"})",
      R"({"a":"chooser.variant","vi":0.5})",
      R"({"a":"chooser.fold","id":"gone"})",
      R"({"a":"chooser.orientation","o":"x"})",
      R"({"a":"list.toggle","list":"q","id":"roll","on":0})",
      R"({"a":"list.toggle","list":"z","id":"gone","on":0})",
      R"({"a":"list.move","list":"f","from":0,"to":36})",
      R"({"a":"paper.custom","w":49.9,"h":200,"unit":"mm"})",
      R"({"a":"paper.custom","w":100,"h":200,"unit":"cm"})",
      R"({"a":"settings.set","k":"o","v":"sideways"})",
  };
  for (const std::string& action : bad) {
    json r = json::parse(e.dispatch(action));
    EXPECT_TRUE(r.contains("error") && r["error"].is_string() && !r.contains("ok")) << action << " -> " << r;
  }
  // Compared as whole texts, so a change in any field the view writes shows up.
  EXPECT_EQ(e.view("settings", "{}"), settings);
  EXPECT_EQ(e.view("chooser", "{}"), chooser);
  // Picked by position: index 12 is the paper with the 49.9 mm side. An entry inserted before it
  // in the list shifts this number.
  EXPECT_EQ(json::parse(e.dispatch(bad[12]))["error"], "Each side must be between 50 and 1000 mm (2 to 39 in).");
  EXPECT_TRUE(view(e, "nothing").contains("error"));
  EXPECT_TRUE(json::parse(e.view("lists", "{")).contains("error"));
}

// Every entry answers hostile text with a clean error that is valid JSON and
// valid UTF-8, and goes on working after it.
TEST(Engine, HostileRequestTextAnswersAnError) {
  // 200000 nested arrays, balanced, so the depth alone is the reason to refuse them.
  const std::string deep = std::string(200000, '[') + std::string(200000, ']');
  const struct {
    std::string text, reason;  // reason empty: any error
  } cases[] = {
      {"\xC3\xA9", ""},          // a stray é
      {"{\"a\":\xFF}", ""},      // a byte that is never UTF-8
      {"\xC2\xA0{}", ""},        // a no-break space before the object
      {"{\"a\":\"x\xC3\"}", ""},  // a character cut short inside a string
      {R"({"a":"undo","x":1e999})", "the file holds a number too large to read"},
      {R"({"a":"undo","x":)" + deep + "}", "the file is too deeply nested"},
  };
  Engine e;
  dispatch(e, {{"a", "zine.start"}, {"fold", "mini8"}, {"paper", "A4"}, {"o", "l"}, {"now", 1}, {"rnd", "abcdefgh"}});
  for (const auto& c : cases) {
    // The same text goes to four entries, as a whole request or as a view's arguments, so they
    // must all share the same parsing rules.
    const std::string answers[] = {e.dispatch(c.text), e.view("tabs", c.text), e.pointer(c.text),
                                   e.drawList(c.text)};
    for (const std::string& answer : answers) {
      json r = json::parse(answer);  // throws on text that is not UTF-8
      ASSERT_TRUE(r.is_object() && r["error"].is_string()) << answer;
      if (!c.reason.empty()) {
        EXPECT_EQ(r["error"], c.reason);
      }
    }
  }
  // The zine opened before the loop still has its single sheet, and the engine still answers.
  EXPECT_EQ(view(e, "tabs")["sheets"].size(), 1u);
}

// Numbers that become integers are checked before they are converted.
TEST(Engine, HugeNumbersAreRefusedBeforeTheyBecomeIntegers) {
  Engine e;
  dispatch(e, {{"a", "zine.start"}, {"fold", "mini8"}, {"paper", "A4"}, {"o", "l"}, {"now", 1}, {"rnd", "abcdefgh"}});
  for (const char* key : {"sheet", "button", "clicks"}) {
    // A complete, ordinary event, with one key replaced or added per round, so the named argument
    // is what gets refused.
    json ev = {{"t", "down"}, {"sheet", 0}, {"W", 297}, {"H", 210}, {"x", 10}, {"y", 10}};
    // 1e300 is mathematically whole but fits no integer type. Converting such a double to an
    // integer is undefined behaviour in C++, so the range has to be tested on the double.
    ev[key] = 1e300;
    EXPECT_EQ(json::parse(e.pointer(ev.dump()))["error"], "Argument " + std::string(key) + " must be a whole number.");
  }
  EXPECT_TRUE(dispatch(e, {{"a", "zine.start"}, {"fold", "mini8"}, {"paper", "A4"}, {"o", "l"}, {"now", 1e300},
                           {"rnd", "abcdefgh"}})
                  .contains("error"));
  EXPECT_TRUE(json::parse(e.view("exportPlan", R"({"destination":"save","sheets":[1e300]})")).contains("error"));
  EXPECT_EQ(json::parse(e.view("library.fingerprint", R"({"path":"/a.zine","size":1e300,"mtime":1})"))["error"],
            "Argument size must be a whole number.");
  // The negative end needs its own check, since a test against the upper limit alone would let it
  // through.
  EXPECT_TRUE(json::parse(e.view("exportPlan", R"({"destination":"save","sheets":[-1e300]})")).contains("error"));
}

// The catalogue is the process's for the run; ctest runs every test in its own.
TEST(Engine, UserFontsJoinTheCatalogue) {
  Engine e;
  // Kept faces are told before the stored settings are read, so a stored row keeps its place.
  dispatch(e, {{"a", "fonts.add"}, {"families", {"Mine"}}});
  json stored = {{"f", {{{"id", "Mine"}, {"on", 0}}, {{"id", "Inter"}, {"on", 1}}}}};
  json r = dispatch(e, {{"a", "settings.load"}, {"s", stored}, {"lang", "en-GB"}});
  EXPECT_EQ(r["settings"]["f"][0], (json{{"id", "Mine"}, {"on", 0}}));

  // A new face joins the end switched on; one already there, shipped or added, is not added again.
  r = dispatch(e, {{"a", "fonts.add"}, {"families", {"Theirs", "Mine", "Inter", ""}}});
  // Braces around a single string build a one-element array here, not a string.
  EXPECT_EQ(r["added"], (json{"Theirs"}));
  EXPECT_EQ(r["settings"]["f"].back(), (json{{"id", "Theirs"}, {"on", 1}}));
  EXPECT_EQ(r["settings"]["f"].size(), view(e, "catalogue")["fonts"].size());

  const json fonts = view(e, "catalogue")["fonts"];
  EXPECT_EQ(fonts.back(), (json{{"family", "Theirs"}, {"label", "Theirs (yours)"}, {"file", ""}}));
  const json rows = view(e, "lists", {{"list", "f"}})["rows"];
  EXPECT_EQ(rows[0]["label"], "Mine (yours)");
  // A bare string is refused even though it names a face: families must be a list.
  EXPECT_TRUE(dispatch(e, {{"a", "fonts.add"}, {"families", "Mine"}}).contains("error"));
}

TEST(Engine, ChooserView) {
  Engine e;
  dispatch(e, {{"a", "settings.load"}, {"s", json::object()}, {"lang", "en-GB"}});
  // The row keeps its place in the list when it is switched off; only its "on" value changes.
  json r = dispatch(e, {{"a", "list.toggle"}, {"list", "z"}, {"id", "mini8"}, {"on", 0}});
  EXPECT_EQ(r["settings"]["z"][0]["on"], 0);
  json c = view(e, "chooser");
  // 11 folds less the hidden mini8. The first one shown, accordion, is the chosen one without any
  // chooser.fold call.
  EXPECT_EQ(c["folds"].size(), 10u);
  EXPECT_EQ(c["folds"][0], (json{{"id", "accordion"}, {"n", "Accordion fold"}, {"on", 1}, {"chosen", true}}));
  EXPECT_EQ(c["variants"], (json{"A: 4 panels", "B: 6 panels"}));
  EXPECT_EQ(c["sides"], 1);

  // Compares the whole answer, so a chooser action that began to send extra fields, such as
  // settings, would fail here.
  EXPECT_EQ(dispatch(e, {{"a", "chooser.fold"}, {"id", "gatefold"}}), (json{{"ok", true}}));
  dispatch(e, {{"a", "chooser.orientation"}, {"o", "p"}});
  dispatch(e, {{"a", "chooser.name"}, {"n", "Summer"}});
  c = view(e, "chooser");
  EXPECT_EQ(c["sides"], 2);
  EXPECT_EQ(c["zineName"], "Summer");
  // rfind with position 0 can only match at the start, which makes this a "starts with" test.
  EXPECT_EQ(c["instructions"].get<std::string>().rfind("Print double-sided, flip on the LONG edge.", 0), 0u);
  EXPECT_DOUBLE_EQ(c["ratio"].get<double>(), 297.0 / 210.0);

  // Settings › New zines sets the chooser's paper too.
  dispatch(e, {{"a", "settings.set"}, {"k", "p"}, {"v", "A5"}});
  EXPECT_EQ(view(e, "chooser")["paper"], "A5");

  // The rows are read once before the loop, so switching folds off does not disturb the iteration.
  // With none left, the chooser has a null fold and a text under "empty" in place of the list.
  const json rows = view(e, "lists", {{"list", "z"}})["rows"];
  for (const auto& row : rows)
    dispatch(e, {{"a", "list.toggle"}, {"list", "z"}, {"id", row["id"]}, {"on", 0}});
  c = view(e, "chooser");
  EXPECT_TRUE(c["fold"].is_null());
  EXPECT_TRUE(c["folds"].empty());
  EXPECT_FALSE(c["empty"].get<std::string>().empty());
}

TEST(Engine, ListsView) {
  Engine e;
  dispatch(e, {{"a", "settings.load"}, {"s", json::object()}, {"lang", "en"}});
  dispatch(e, {{"a", "list.toggle"}, {"list", "z"}, {"id", "roll"}, {"on", 0}});
  // Roll stands at index 6 in the default order. Moving it to the front must carry its "off"
  // along, and the caption then counts 10 of 11.
  json r = dispatch(e, {{"a", "list.move"}, {"list", "z"}, {"from", 6}, {"to", 0}});
  EXPECT_EQ(r["settings"]["z"][0], (json{{"id", "roll"}, {"on", 0}}));
  json z = view(e, "lists", {{"list", "z"}});
  EXPECT_EQ(z["rows"][0], (json{{"id", "roll"}, {"label", "Roll fold"}, {"on", 0}}));
  EXPECT_EQ(z["caption"], "10 of 11 shown on the Start screen");
  EXPECT_EQ(z["hint"], "Switch a type off to hide it. Drag \xE2\x89\xA1 to change the order.");
  json f = view(e, "lists", {{"list", "f"}});
  EXPECT_EQ(f["rows"][16], (json{{"id", "Inter"}, {"label", "Inter"}, {"on", 1}}));
  EXPECT_EQ(f["caption"], "36 of 36 shown in font menus");
}

TEST(Engine, CustomPaperAndMenu) {
  Engine e;
  dispatch(e, {{"a", "settings.load"}, {"s", json::object()}, {"lang", "en_US"}});
  // The sides are given as 300 by 200 and stored shorter side first, so both ways of entering a
  // size lead to one name.
  json r = dispatch(e, {{"a", "paper.custom"}, {"w", 300}, {"h", 200}, {"unit", "mm"}});
  EXPECT_EQ(r["paper"], "200" + times + "300 mm");
  EXPECT_EQ(r["settings"]["cps"], (json{"200" + times + "300 mm"}));

  // The current paper is not among the stored sizes, yet it heads "Your sizes", and its unit and
  // sides are read back from its name.
  json menu = view(e, "paperMenu", {{"current", "9" + times + "12 in"}});
  ASSERT_EQ(menu["groups"].size(), 3u);
  EXPECT_EQ(menu["groups"][2]["label"], "Your sizes");
  EXPECT_EQ(menu["groups"][2]["items"][0], (json{{"name", "9" + times + "12 in"}, {"label", "9" + times + "12 in"}}));
  EXPECT_EQ(menu["customLabel"], "Custom size\xE2\x80\xA6");
  EXPECT_EQ(menu["custom"], (json{{"unit", "in"}, {"w", 9}, {"h", 12}}));
  EXPECT_EQ(view(e, "paperMenu", {{"current", "A4"}})["custom"]["unit"], "in");  // a Letter region
}

TEST(Engine, CatalogueView) {
  Engine e;
  json c = view(e, "catalogue");
  ASSERT_EQ(c["folds"].size(), 11u);
  EXPECT_EQ(c["folds"][0]["o"], "l");
  EXPECT_EQ(c["folds"][0]["v"][0]["s"][0]["cells"][0], (json{{"l", "5"}, {"turn", 180}}));
  EXPECT_EQ(c["folds"][0]["v"][0]["s"][0]["cuts"], (json{{1, 1, 3, 1}}));
  EXPECT_EQ(c["papers"][2], (json{{"name", "A4"}, {"w", 210}, {"h", 297}}));
  EXPECT_EQ(c["fonts"][0], (json{{"family", "Fraunces"}, {"label", "Fraunces (interface)"}, {"file", "fonts/fraunces.woff2"}}));
}

TEST(Engine, DiagramDrawList) {
  Engine e;
  json req = {{"what", "diagram"}, {"fold", "gatefold"}, {"vi", 0}, {"side", 1}, {"ratio", 0.7}, {"width", 180}};
  // Success is an array of drawing operations and failure an object with "error", so the type
  // alone tells them apart.
  json ops = json::parse(e.drawList(req.dump()));
  ASSERT_TRUE(ops.is_array()) << ops;
  EXPECT_FALSE(ops.empty());
  draw::DrawList list;
  // draw() fills the caller's list and returns the text "null" when there is no error. Its
  // operations must match those of drawList().
  EXPECT_EQ(e.draw(list, req.dump()), "null");
  EXPECT_EQ(list.json(), e.drawList(req.dump()));

  // Gatefold has two sides, counted from 0, so 2 is the first one out of range. The side goes back
  // to 0 below so that only the fold name is wrong.
  req["side"] = 2;
  EXPECT_TRUE(json::parse(e.drawList(req.dump())).contains("error"));
  req["side"] = 0;
  req["fold"] = "nope";
  EXPECT_TRUE(json::parse(e.drawList(req.dump())).contains("error"));
}

// GTK start-up sets the user's locale; nothing the engine writes may follow it.
TEST(Engine, NumbersIgnoreAFrenchLocale) {
  // Systems spell the same locale differently. setlocale returns null and changes nothing for a
  // name it does not have, so the loop stops at the first one that works.
  const char* names[] = {"fr_FR.UTF-8", "fr_FR.utf8", "fr_FR"};
  const char* set = nullptr;
  for (const char* n : names)
    if ((set = std::setlocale(LC_NUMERIC, n))) break;
  if (!set) GTEST_SKIP() << "no French locale installed";
  Engine e;
  dispatch(e, {{"a", "settings.load"}, {"s", json::object()}, {"lang", "fr-FR"}});
  json r = dispatch(e, {{"a", "paper.custom"}, {"w", 148.5}, {"h", 210.25}, {"unit", "mm"}});
  // Both views are written out while the French locale is still in force; the checks come after
  // the reset.
  std::string catalogue = e.view("catalogue", "{}");
  std::string chooser = e.view("chooser", "{}");
  std::setlocale(LC_NUMERIC, "C");
  EXPECT_EQ(r["paper"], "148.5" + times + "210.25 mm");
  // With a decimal comma this would read 215,9, which is not a JSON number either.
  EXPECT_NE(catalogue.find("\"w\":215.9"), std::string::npos);
  EXPECT_EQ(json::parse(chooser)["ratio"].get<double>(), 210.0 / 297.0);
}

}  // namespace
}  // namespace qf
