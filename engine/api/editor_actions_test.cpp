/*
 * Drives the editor's actions through Engine as the page would, with JSON in and JSON out, and
 * judges them by the answers and by the views read afterwards. Much of the behaviour sits in one
 * table, where a row lists the actions for a new engine and the parts of the last answer, the tabs
 * view and the editor view that must match. Tests that need several looks at the same engine stand
 * on their own: opening a manifest, the selection, undo steps and translations. Order matters
 * within them, since an action builds on the state the one before it left.
 */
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

// Every value in `want` is in `got` (objects recursively, lists entry by entry).
::testing::AssertionResult hasAll(const json& got, const json& want, const std::string& at = "") {
  // Only the keys of want are looked at, so an empty object matches any object and leaves that
  // part of a case unchecked. at grows into a path such as .sheets[1].name, which tells where a
  // nested mismatch lies.
  if (want.is_object()) {
    if (!got.is_object()) return ::testing::AssertionFailure() << at << " is " << got.dump();
    for (auto it = want.begin(); it != want.end(); ++it) {
      if (!got.contains(it.key())) return ::testing::AssertionFailure() << at << "." << it.key() << " missing";
      auto r = hasAll(got[it.key()], it.value(), at + "." + it.key());
      if (!r) return r;
    }
    return ::testing::AssertionSuccess();
  }
  if (want.is_array()) {
    // Lists must agree in length too: an empty zines list therefore demands that none is open, and
    // a sheet too many fails.
    if (!got.is_array() || got.size() != want.size())
      return ::testing::AssertionFailure() << at << " is " << got.dump() << ", want " << want.dump();
    for (size_t i = 0; i < want.size(); ++i) {
      auto r = hasAll(got[i], want[i], at + "[" + std::to_string(i) + "]");
      if (!r) return r;
    }
    return ::testing::AssertionSuccess();
  }
  if (got != want) return ::testing::AssertionFailure() << at << " is " << got.dump() << ", want " << want.dump();
  return ::testing::AssertionSuccess();
}

const json startMini = {{"a", "zine.start"}, {"fold", "mini8"}, {"vi", 0}, {"paper", "A4"}, {"o", "l"}, {"name", "Trip"}};
// The name is a single blank, which trims to nothing and so brings up "Untitled zine".
const json startSpine = {{"a", "zine.start"}, {"fold", "spine"}, {"vi", 0}, {"paper", "A5"}, {"o", "p"}, {"name", " "}};
const json add = {{"a", "sheet.add"}};

// names({"Trip", "Sheet 2"}) gives [{"name": "Trip"}, {"name": "Sheet 2"}]; compared through
// hasAll it fixes the number, order and names of the entries and leaves their other fields open.
json names(std::initializer_list<const char*> list) {
  json out = json::array();
  for (const char* n : list) out.push_back({{"name", n}});
  return out;
}

// An expectation left as an empty object checks next to nothing. Only the last answer is compared,
// so an earlier action that is refused shows up only through what follows it.
struct Case {
  const char* what;
  std::vector<json> actions;
  json lastAnswer;  // expected in the answer to the last action
  json tabs;        // expected in the tabs view afterwards
  json editor;      // expected in the editor view afterwards
};

TEST(EditorActions, Table) {
  // In these braces json makes an object of a list whose entries are all pairs starting with a
  // string, and an array of other lists. One more pair of braces around an object thus gives an
  // array of one, as in the rows with a single zine.
  const std::vector<Case> cases = {
      {"nothing open shows the start page", {}, json::object(),
       {{"zines", json::array()}, {"startPage", true}, {"zine", nullptr}, {"sheet", nullptr}},
       {{"zine", nullptr}}},
      {"start a named zine", {startMini}, {{"ok", true}},
       {{"zines", {{{"name", "Trip"}, {"current", true}, {"dirty", false}}}}, {"startPage", false},
        {"sheets", {{{"name", "Trip"}, {"current", true}, {"untouched", false}}}}, {"zine", 0}, {"sheet", 0}},
       {{"name", "Trip"}, {"sheet", 0}, {"side", 0},
        {"sheets", {{{"fold", "mini8"}, {"foldName", "Eight-page mini"}, {"paper", "A4"}, {"o", "l"}, {"pw", 297},
                     {"ph", 210}, {"sides", 1}, {"spine", false}, {"heading", "Trip · Eight-page mini · A4"}}}}}},
      {"an unnamed zine opens its name for editing", {startSpine}, {{"rename", "zine"}},
       {{"zines", names({"Untitled zine"})}},
       {{"sheets", {{{"name", "Untitled zine"}, {"spine", true}, {"pw", 148}, {"ph", 210}}}}}},
      {"start with add appends a sheet to the current zine",
       {startMini, {{"a", "zine.start"}, {"fold", "spine"}, {"vi", 0}, {"paper", "A5"}, {"o", "p"}, {"name", ""},
                    {"add", true}}},
       json::object(), {{"zines", names({"Trip"})}, {"sheets", names({"Trip", "Untitled zine"})}, {"sheet", 1}},
       json::object()},
      {"new sheet copies the active one", {startMini, add}, json::object(),
       {{"sheets", {{{"name", "Trip"}, {"current", false}}, {{"name", "Sheet 2"}, {"current", true},
                                                              {"untouched", true}}}},
        {"zines", {{{"dirty", true}}}}},
       {{"sheets", {{{"o", "l"}}, {{"fold", "mini8"}, {"paper", "A4"}, {"o", "l"}}}}}},
      {"new sheet with no zine shows the chooser", {add}, {{"chooser", true}}, {{"zines", json::array()}},
       json::object()},
      {"an untouched new sheet goes without a question", {startMini, add, {{"a", "sheet.delete"}, {"sheet", 1}}},
       {{"ok", true}}, {{"sheets", names({"Trip"})}, {"sheet", 0}}, json::object()},
      {"a changed sheet asks first",
       {startMini, add, {{"a", "sheet.rename"}, {"sheet", 1}, {"name", "Mine"}}, {{"a", "sheet.delete"}, {"sheet", 1}}},
       {{"ask", {{"title", "Delete sheet “Mine”?"},
                 {"message", "Its photo placements and text go with it. Photos stay in Pictures."},
                 {"button", "Delete"}}}},
       {{"sheets", names({"Trip", "Mine"})}}, json::object()},
      {"confirmed, it goes and the sheet at its place becomes active",
       {startMini, add, add, {{"a", "sheet.activate"}, {"sheet", 0}}, {{"a", "sheet.delete"}, {"sheet", 0},
                                                                      {"confirmed", true}}},
       json::object(), {{"sheets", names({"Sheet 2", "Sheet 3"})}, {"sheet", 0}}, json::object()},
      {"deleting the last active sheet activates the new last",
       {startMini, add, {{"a", "sheet.delete"}, {"sheet", 1}}}, json::object(), {{"sheet", 0}}, json::object()},
      {"the last sheet stays", {startMini, {{"a", "sheet.delete"}, {"sheet", 0}, {"confirmed", true}}},
       {{"error", "A zine keeps at least one sheet."}}, {{"sheets", names({"Trip"})}}, json::object()},
      {"move a sheet; the active one follows",
       {startMini, add, add, {{"a", "sheet.move"}, {"from", 2}, {"to", 0}}}, json::object(),
       {{"sheets", names({"Sheet 3", "Trip", "Sheet 2"})}, {"sheet", 0}}, json::object()},
      {"moving onto itself or out of range does nothing",
       {startMini, add, {{"a", "sheet.move"}, {"from", 1}, {"to", 1}}, {{"a", "sheet.move"}, {"from", 0}, {"to", 9}}},
       {{"ok", true}}, {{"sheets", names({"Trip", "Sheet 2"})}, {"sheet", 1}}, json::object()},
      {"rename is trimmed", {startMini, {{"a", "sheet.rename"}, {"sheet", 0}, {"name", "  Cover  "}}}, json::object(),
       {{"sheets", names({"Cover"})}}, json::object()},
      {"an empty name changes nothing",
       {startMini, {{"a", "sheet.rename"}, {"sheet", 0}, {"name", "   "}}, {{"a", "zine.rename"}, {"name", ""}}},
       json::object(), {{"sheets", names({"Trip"})}, {"zines", {{{"name", "Trip"}, {"dirty", false}}}}},
       json::object()},
      {"the same name changes nothing", {startMini, {{"a", "zine.rename"}, {"name", " Trip "}}}, json::object(),
       {{"zines", {{{"name", "Trip"}, {"dirty", false}}}}}, json::object()},
      {"zine rename marks it changed", {startMini, {{"a", "zine.rename"}, {"name", "Road trip"}}}, json::object(),
       {{"zines", {{{"name", "Road trip"}, {"dirty", true}}}}}, json::object()},
      {"switching zines brings back the active sheet and its side",
       {startMini, add, startSpine, {{"a", "zine.switch"}, {"zine", 0}}}, json::object(),
       {{"zines", {{{"current", true}}, {{"current", false}}}}, {"sheet", 1}}, {{"zine", 0}, {"sheet", 1}}},
      {"each sheet remembers its side",
       {startMini, add, {{"a", "side.show"}, {"sheet", 0}, {"side", 0}}, {{"a", "sheet.activate"}, {"sheet", 1}}},
       json::object(), {{"sheet", 1}}, {{"side", 0}, {"sheets", {{{"side", 0}}, {{"side", 0}}}}}},
      {"a side the fold does not have is refused", {startMini, {{"a", "side.show"}, {"sheet", 0}, {"side", 1}}},
       {{"error", "No such side."}}, json::object(), {{"side", 0}}},
      {"closing the current zine opens the first remaining",
       {startMini, startSpine, {{"a", "zine.close"}, {"zine", 1}}}, json::object(),
       {{"zines", {{{"name", "Trip"}, {"current", true}}}}, {"startPage", false}}, json::object()},
      {"closing another zine keeps the current one",
       {startMini, startSpine, {{"a", "zine.close"}, {"zine", 0}}}, json::object(),
       {{"zines", {{{"name", "Untitled zine"}, {"current", true}}}}, {"zine", 0}}, json::object()},
      {"closing the last zine shows the start page", {startMini, {{"a", "zine.close"}, {"zine", 0}}},
       json::object(), {{"zines", json::array()}, {"startPage", true}, {"zine", nullptr}}, json::object()},
      {"closing from the start page stays there",
       {startMini, startSpine, {{"a", "page.land"}, {"start", true}}, {{"a", "zine.close"}, {"zine", 1}}},
       json::object(), {{"zines", {{{"current", false}}}}, {"startPage", true}, {"zine", 0}}, json::object()},
      {"tab drag reorders the zines", {startMini, startSpine, {{"a", "zine.move"}, {"from", 1}, {"to", 0}}},
       json::object(), {{"zines", {{{"name", "Untitled zine"}, {"current", true}}, {{"name", "Trip"}}}}, {"zine", 0}},
       json::object()},
      {"the start page over an open zine and back",
       {startMini, {{"a", "page.land"}, {"start", true}}}, json::object(),
       {{"startPage", true}, {"zines", {{{"current", false}}}}}, json::object()},
      {"one sheet's paper", {startMini, {{"a", "zine.paper"}, {"p", "A5"}}}, {{"toast", "The sheet is now A5."}},
       json::object(), {{"sheets", {{{"paper", "A5"}, {"o", "l"}, {"pw", 210}, {"ph", 148}}}}}},
      {"every sheet's paper", {startMini, add, {{"a", "zine.paper"}, {"p", "Letter"}}},
       {{"toast", "Every sheet is now Letter."}}, json::object(),
       {{"sheets", {{{"paper", "Letter"}}, {{"paper", "Letter"}}}}}},
      {"the store's saved mark", {startMini, add, {{"a", "zine.saved"}, {"zine", 0}, {"sig", "stale"}}},
       json::object(), {{"zines", {{{"dirty", true}}}}}, json::object()},
      {"start refuses an unknown fold", {{{"a", "zine.start"}, {"fold", "x"}, {"paper", "A4"}, {"o", "p"}}},
       {{"error", "Unknown fold: x"}}, {{"zines", json::array()}}, json::object()},
      {"start needs the page's randomness",
       {{{"a", "zine.start"}, {"fold", "mini8"}, {"paper", "A4"}, {"o", "p"}, {"rnd", nullptr}}},
       {{"error", "This action needs random characters (rnd)."}}, {{"zines", json::array()}}, json::object()},
  };
  for (const Case& c : cases) {
    Engine e;
    json last = json::object();
    // A refused action commits nothing, so for the rows that end in an error the views show the
    // state from before it: deleting the only sheet leaves Trip in place.
    for (const json& a : c.actions) last = act(e, a);
    EXPECT_TRUE(hasAll(last, c.lastAnswer)) << c.what;
    EXPECT_TRUE(hasAll(view(e, "tabs"), c.tabs)) << c.what;
    EXPECT_TRUE(hasAll(view(e, "editor"), c.editor)) << c.what;
  }
}

TEST(EditorActions, StartClearsTheChooserName) {
  Engine e;
  // startMini carries its own name, so the one typed into the chooser is not used; the start must
  // still clear it.
  act(e, {{"a", "chooser.fold"}, {"id", "mini8"}});
  act(e, {{"a", "chooser.name"}, {"n", "Trip"}});
  act(e, startMini);
  EXPECT_EQ(view(e, "chooser")["zineName"], "");
}

TEST(EditorActions, OpenAManifest) {
  Engine e;
  act(e, startMini);
  json m = view(e, "manifest", {{"now", 5}});
  EXPECT_EQ(m["saved"], 5);
  m["name"] = "Copy";
  // The copy has two sheets but names sheet 7 as the active one; opening settles on the last that
  // exists, index 1.
  m["docs"].push_back(m["docs"][0]);
  m["sa"] = 7;
  json r = act(e, {{"a", "zine.open"}, {"manifest", m.dump()}});
  ASSERT_EQ(r["ok"], true) << r;
  json tabs = view(e, "tabs");
  EXPECT_TRUE(hasAll(tabs, {{"zines", {{{"name", "Trip"}, {"current", false}},
                                       {{"name", "Copy"}, {"current", true}, {"dirty", false}}}},
                            {"sheet", 1}}));
  // A zine just opened counts as unchanged, although its active sheet had to be corrected on the
  // way in.
  EXPECT_EQ(view(e, "sig")["dirty"], false);

  // A failed open leaves the open zines as they were.
  const std::string before = e.view("tabs", "{}");
  // json around a C string makes a JSON string and parses nothing, so the first two go in as text,
  // one with an unknown fold and one cut short; the last is an object without docs.
  for (const json& bad : {json(R"({"docs":[{"f":"nope"}]})"), json("{\"docs\":"), json::object()}) {
    json answer = act(e, {{"a", "zine.open"}, {"manifest", bad}});
    EXPECT_TRUE(answer.contains("error")) << bad;
  }
  EXPECT_EQ(act(e, {{"a", "zine.open"}, {"manifest", R"({"docs":[{"f":"nope"}]})"}})["error"],
            "unknown fold type nope");
  // The whole view is compared as text. It stays identical because dispatch works on a copy of the
  // state and drops it when the action throws.
  EXPECT_EQ(e.view("tabs", "{}"), before);
}

// The selection lies on the current side of the current sheet: whatever
// adds, removes or reorders sheets either keeps it on that same sheet or lets
// it go, never leaves it pointing into another sheet's panels.
TEST(EditorActions, TheSelectionStaysWithItsSheet) {
  // Panel 3 as a whole, selected on Sheet 2 before the action runs; the rows that expect it back
  // have moved that sheet from index 1 to index 0.
  const json kept = {{"panel", 3}, {"path", ""}};
  struct Case {
    const char* what;
    json action;
    json selection;
    const char* current;  // the current sheet's name afterwards
  };
  // Each row starts with Trip at index 0 and Sheet 2 at index 1, current and with the selection on
  // it. side.show names sheet 0, so it changes the sheet as well as the side, and undo takes back
  // the adding of Sheet 2 together with its selection.
  const std::vector<Case> cases = {
      {"a new sheet", add, nullptr, "Sheet 3"},
      {"a sheet from the chooser",
       {{"a", "zine.start"}, {"fold", "mini8"}, {"vi", 0}, {"paper", "A4"}, {"o", "l"}, {"name", "X"}, {"add", true}},
       nullptr, "X"},
      {"a new zine", startMini, nullptr, "Trip"},
      {"the selected sheet deleted", {{"a", "sheet.delete"}, {"sheet", 1}}, nullptr, "Trip"},
      {"another sheet deleted", {{"a", "sheet.delete"}, {"sheet", 0}, {"confirmed", true}}, kept, "Sheet 2"},
      {"the sheets reordered", {{"a", "sheet.move"}, {"from", 1}, {"to", 0}}, kept, "Sheet 2"},
      {"another sheet shown", {{"a", "sheet.activate"}, {"sheet", 0}}, nullptr, "Trip"},
      {"the other side shown", {{"a", "side.show"}, {"sheet", 0}, {"side", 0}}, nullptr, "Trip"},
      {"the fold changed", {{"a", "zine.refold"}, {"fold", "accordion"}, {"vi", 0}, {"o", "l"}}, nullptr, "Trip"},
      {"another zine opened", {{"a", "zine.open"}, {"manifest", {{"docs", {{{"name", "Other"}, {"f", "mini8"}}}}}}},
       nullptr, "Other"},
      {"the new sheet undone", {{"a", "undo"}}, nullptr, "Trip"},
      {"the selected frame split (its new part)", {{"a", "frame.split"}, {"dir", "x"}}, {{"panel", 3}, {"path", "1"}},
       "Sheet 2"},
  };
  for (const Case& c : cases) {
    Engine e;
    act(e, startMini);
    act(e, add);
    // Asserted, because a selection that never took hold would let the rows expecting null pass
    // for the wrong reason. A missing done counts as false.
    ASSERT_TRUE(act(e, {{"a", "frame.select"}, {"panel", 3}}).value("done", false));
    json r = act(e, c.action);
    // A refused action would leave the selection alone and look like a row that keeps it.
    ASSERT_FALSE(r.contains("error")) << c.what << ": " << r;
    EXPECT_EQ(view(e, "selection")["selection"], c.selection) << c.what;
    json ed = view(e, "editor");
    // The sheet index is turned into a name, since after a move or a deletion the same index can
    // mean another sheet.
    EXPECT_EQ(ed["sheets"][ed["sheet"].get<size_t>()]["name"], c.current) << c.what;
  }

  // A text deleted goes with its selection; the next one is not selected in its place.
  Engine e;
  act(e, startMini);
  act(e, {{"a", "text.new"}});
  act(e, {{"a", "text.new"}});
  // With the first of two texts deleted, the second moves up to index 0. A selection kept as a
  // bare number would then point at it.
  ASSERT_TRUE(act(e, {{"a", "frame.select"}, {"text", 0}}).value("done", false));
  act(e, {{"a", "text.delete"}});
  EXPECT_EQ(view(e, "selection")["selection"], nullptr);
}

TEST(EditorActions, MovingASheetIsOneNamedStep) {
  Engine e;
  act(e, startMini);
  act(e, add);
  // Closes the added sheet as a step, so that the rename after it is a step by itself.
  act(e, {{"a", "checkpoint"}});
  act(e, {{"a", "sheet.rename"}, {"sheet", 1}, {"name", "Back"}});
  // No checkpoint comes between the rename and the move: the move has to close the pending rename
  // first and then record itself under its own name.
  act(e, {{"a", "sheet.move"}, {"from", 1}, {"to", 0}});
  EXPECT_EQ(act(e, {{"a", "undo"}})["toast"], "Undone: Move sheet");
  EXPECT_EQ(view(e, "tabs")["sheets"][0]["name"], "Trip");
  // The rename before it was closed as a step of its own.
  EXPECT_EQ(act(e, {{"a", "undo"}})["toast"], "Undone: rename sheet");
  EXPECT_EQ(act(e, {{"a", "redo"}})["toast"], "Redone: rename sheet");
  EXPECT_EQ(act(e, {{"a", "redo"}})["toast"], "Redone: Move sheet");
  // Equal or invalid indices do nothing, and record nothing.
  const json steps = view(e, "undo");
  act(e, {{"a", "sheet.move"}, {"from", 0}, {"to", 0}});
  act(e, {{"a", "sheet.move"}, {"from", 0}, {"to", 9}});
  // The checkpoint would turn a change that the two moves left pending into a step, and the counts
  // would then differ.
  act(e, {{"a", "checkpoint"}});
  EXPECT_EQ(view(e, "undo"), steps);
}

TEST(EditorActions, TranslationsTakeEffect) {
  Engine e;
  // The table is keyed by the English text that the code passes to tx, here the "Delete" of the
  // question's button.
  json r = act(e, {{"a", "tx.use"}, {"lang", "fr"}, {"table", {{"Delete", "Supprimer"}}}});
  ASSERT_EQ(r["ok"], true) << r;
  act(e, startMini);
  act(e, add);
  // Renamed so that the sheet no longer counts as untouched; otherwise it would be deleted without
  // the question being asked.
  act(e, {{"a", "sheet.rename"}, {"sheet", 1}, {"name", "B"}});
  EXPECT_EQ(act(e, {{"a", "sheet.delete"}, {"sheet", 1}})["ask"]["button"], "Supprimer");
  // Back to English: tx is called without an engine, so its table does not go away with this one
  // and later tests could meet the French word.
  act(e, {{"a", "tx.use"}, {"lang", "en"}, {"table", json::object()}});
  EXPECT_TRUE(act(e, {{"a", "tx.use"}, {"lang", "fr"}, {"table", 3}}).contains("error"));
}

}  // namespace
}  // namespace qf
