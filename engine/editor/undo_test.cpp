/*
 * Checks the undo history through `EditorState`, and `describe` on its own. `tripEditor` gives
 * each case a fresh zine; the case edits it, records steps with `checkpoint`, and looks at the
 * stacks, the restored zine and the message. Edits made straight on `currentZine()` stay
 * unrecorded until the next checkpoint, so a case decides where one step ends and the next begins.
 */
#include "engine/editor/undo.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/editor/editor_state.h"
#include "engine/model/uid.h"

namespace qf::editor {
namespace {

using model::Zine;

// A gatefold zine "Trip" with two photos in Pictures, the first placed on page 1.
EditorState tripEditor() {
  // The photos and the placement are put in before `open`, so they belong to the starting state
  // and are not steps to undo.
  EditorState made;
  model::Random rnd("abc123");
  StartChoice c{"gatefold", 0, "A4", 'l', "Trip", false};
  made.start(c, {}, rnd);
  Zine z = *made.currentZine();
  for (const char* id : {"p1", "p2"}) {
    model::Photo p;
    p.id = id;
    p.name = std::string(id) + ".jpg";
    p.t = "data:image/jpeg;base64,AAAA";
    z.bank.push_back(p);
  }
  z.sheets[0].sides[0].frames[0].id = "p1";
  EditorState ed;
  ed.open(z);
  return ed;
}

// Indexes are not checked. The reference points into the live zine, and undo and redo replace its
// sheets, so fetch the frame again after either.
model::Frame& frame(EditorState& ed, int sheet, int side, int panel) {
  return ed.currentZine()
      ->sheets[static_cast<size_t>(sheet)]
      .sides[static_cast<size_t>(side)]
      .frames[static_cast<size_t>(panel)];
}

// Both functions return void because a failing ASSERT_ macro returns from the function it stands
// in; the loop over the cases then goes on.
struct Case {
  const char* name;
  std::function<void(EditorState&)> run;     // edits and checkpoints
  std::function<void(EditorState&)> expect;  // after the run
};

TEST(UndoHistory, Sequences) {
  const std::vector<Case> cases = {
      {"a long drag is one step and undo puts it back where it began",
       [](EditorState& ed) {
         // Fifty positions ending at 0.5, with one checkpoint after them, compare as one change
         // from 0. `x` lies in the sides but in neither texts nor ink, hence the photos message
         // below.
         for (int i = 1; i <= 50; ++i) frame(ed, 0, 0, 0).x = i * 0.01;
         ed.checkpoint();
       },
       [](EditorState& ed) {
         EXPECT_EQ(ed.history()->undoSize(), 1u);
         auto r = ed.undo();
         ASSERT_TRUE(r);
         EXPECT_EQ(frame(ed, 0, 0, 0).x, 0);
         EXPECT_EQ(r->message, "Undone: photos on “Trip”");
         EXPECT_EQ(ed.history()->redoSize(), 1u);
       }},
      {"renaming a sheet is named on undo and redo",
       [](EditorState& ed) {
         ed.renameSheet(0, "Cover");
         ed.checkpoint();
       },
       [](EditorState& ed) {
         EXPECT_EQ(ed.undo()->message, "Undone: rename sheet");
         EXPECT_EQ(ed.currentZine()->sheets[0].name, "Trip");
         EXPECT_EQ(ed.redo()->message, "Redone: rename sheet");
         EXPECT_EQ(ed.currentZine()->sheets[0].name, "Cover");
       }},
      {"a labelled step is named by its label both ways",
       [](EditorState& ed) {
         ed.checkpoint();
         // Without the label this step would be described as text on “Trip”, so the message shows
         // that a label comes first.
         ed.currentZine()->sheets[0].sides[0].texts.push_back({});
         ed.checkpoint("fill zine");
       },
       [](EditorState& ed) {
         EXPECT_EQ(ed.undo()->message, "Undone: fill zine");
         EXPECT_EQ(ed.redo()->message, "Redone: fill zine");
       }},
      {"a checkpoint without a change records nothing, not even its label",
       [](EditorState& ed) { EXPECT_FALSE(ed.checkpoint("Move sheet").step); },
       [](EditorState& ed) {
         EXPECT_EQ(ed.history()->undoSize(), 0u);
         EXPECT_FALSE(ed.undo());
       }},
      {"with 101 changes the first can no longer be undone",
       [](EditorState& ed) {
         // The 101st push drops the starting state, leaving the states after changes 1 to 100 on
         // the undo stack. The oldest has z = 1 + 0.01, which is where undoing stops.
         for (int i = 1; i <= 101; ++i) {
           frame(ed, 0, 0, 0).z = 1 + i * 0.01;
           ed.checkpoint();
         }
       },
       [](EditorState& ed) {
         EXPECT_EQ(ed.history()->undoSize(), 100u);
         while (ed.undo()) {
         }
         EXPECT_DOUBLE_EQ(frame(ed, 0, 0, 0).z, 1.01);
         EXPECT_EQ(ed.history()->redoSize(), 100u);
       }},
      {"a change after an undo empties the redo stack",
       [](EditorState& ed) {
         frame(ed, 0, 0, 1).id = "p2";
         ed.checkpoint();
         ed.undo();
         // This starts from the state before frame 1 was filled, so the undone filling no longer
         // follows from it and cannot be redone.
         frame(ed, 0, 0, 2).id = "p2";
         ed.checkpoint();
       },
       [](EditorState& ed) {
         EXPECT_EQ(ed.history()->redoSize(), 0u);
         EXPECT_FALSE(ed.redo());
         EXPECT_EQ(frame(ed, 0, 0, 1).id, "");
       }},
      {"undoing the removal of a photo brings the same record back with its frames filled",
       [](EditorState& ed) {
         Zine& z = *ed.currentZine();
         z.bank.erase(z.bank.begin());
         frame(ed, 0, 0, 0).id.clear();
         // The set of placed photos goes from {p1} to empty, which sets `pictures`.
         EXPECT_TRUE(ed.checkpoint().pictures);
       },
       [](EditorState& ed) {
         // The frame changed too, but photo counts are compared before sheets are.
         EXPECT_EQ(ed.undo()->message, "Undone: remove photos");
         const Zine& z = *ed.currentZine();
         ASSERT_EQ(z.bank.size(), 2u);
         EXPECT_EQ(z.bank[0].id, "p1");
         EXPECT_EQ(z.bank[0].name, "p1.jpg");
         EXPECT_EQ(z.bank[0].t, "data:image/jpeg;base64,AAAA");
         EXPECT_EQ(frame(ed, 0, 0, 0).id, "p1");
       }},
      {"undoing a change on the second sheet shows that sheet and side",
       [](EditorState& ed) {
         model::Random rnd("xyz");
         ed.addSheet({}, rnd);
         ed.checkpoint();
         // Sheet 0 is made current so that undo has to move to sheet 1.
         ed.activate(0);
         frame(ed, 1, 1, 3).id = "p2";
         ed.checkpoint();
       },
       [](EditorState& ed) {
         auto r = ed.undo();
         ASSERT_TRUE(r);
         EXPECT_EQ(r->sheet, 1);
         EXPECT_EQ(r->side, 1);
         EXPECT_EQ(ed.currentZine()->sa, 1);
         EXPECT_EQ(ed.currentZine()->sheets[1].shownSide, 1);
         EXPECT_EQ(r->message, "Undone: photos on “Sheet 2”");
       }},
      {"undoing a deletion brings back the same sheet with its runtime state",
       [](EditorState& ed) {
         model::Random rnd("xyz");
         ed.addSheet({}, rnd);
         ed.showSide(1, 1);
         ed.checkpoint();
         ed.deleteSheet(1, true);
         ed.checkpoint();
       },
       [](EditorState& ed) {
         EXPECT_EQ(ed.undo()->message, "Undone: delete sheet");
         const Zine& z = *ed.currentZine();
         ASSERT_EQ(z.sheets.size(), 2u);
         EXPECT_TRUE(z.sheets[1].addedAs.has_value());
         EXPECT_TRUE(EditorState::untouched(z.sheets[1]));
         // The deleted sheet was no longer live, so this comes from the state registered by the
         // last snapshot that held it.
         EXPECT_EQ(z.sheets[1].shownSide, 1);
         EXPECT_EQ(ed.redo()->message, "Redone: delete sheet");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditorState ed = tripEditor();
    c.run(ed);
    c.expect(ed);
  }
}

// What a step is called when it has no label: the first rule that applies.
TEST(UndoHistory, DescribesTheChange) {
  struct Named {
    const char* expected;
    std::function<void(Zine&)> change;
  };
  // The cases follow the order of the rules in `describe`. The first pushes a copy that carries
  // sheet 0's key; the second snapshot gives the copy its own.
  const std::vector<Named> cases = {
      {"add sheet", [](Zine& z) { z.sheets.push_back(z.sheets[0]); }},
      {"add photos",
       [](Zine& z) {
         model::Photo p;
         p.id = "p3";
         z.bank.push_back(p);
       }},
      {"remove photos", [](Zine& z) { z.bank.pop_back(); }},
      {"rename zine", [](Zine& z) { z.name = "Holiday"; }},
      {"filters",
       [](Zine& z) {
         z.fx = {{"on", true}};
       }},
      {"paper size", [](Zine& z) { z.sheets[0].p = "A5"; }},
      {"filters on “Trip”", [](Zine& z) { z.sheets[0].fxs = "off"; }},
      {"text on “Trip”", [](Zine& z) { z.sheets[0].sides[0].texts.push_back({}); }},
      {"markup on “Trip”", [](Zine& z) { z.sheets[0].sides[0].ink[0].l.push_back({}); }},
      {"photos on “Trip”", [](Zine& z) { z.sheets[0].sides[0].frames[2].id = "p2"; }},
      {"settings on “Trip”", [](Zine& z) { z.sheets[0].pad = 4; }},
      {"change", [](Zine&) {}},
  };
  for (const Named& c : cases) {
    SCOPED_TRACE(c.expected);
    EditorState ed = tripEditor();
    Zine& z = *ed.currentZine();
    // A history apart from the editor's: it clears the sheets' keys and gives new ones. Both
    // snapshots must come from it so that the same sheet has the same key in each.
    UndoHistory h(z);
    nlohmann::json before = nlohmann::json::parse(h.snapshot(z));
    c.change(z);
    nlohmann::json after = nlohmann::json::parse(h.snapshot(z));
    EXPECT_EQ(UndoHistory::describe(before, after), c.expected);
  }
}

TEST(UndoHistory, SheetOrderIsItsOwnChange) {
  EditorState ed = tripEditor();
  model::Random rnd("xyz");
  ed.addSheet({}, rnd);
  ed.checkpoint();
  // Sheets reordered by no named operation: the step is described.
  auto& sheets = ed.currentZine()->sheets;
  // The keys move with the sheets, say from s1, s2 to s2, s1, so the first position already
  // differs.
  std::swap(sheets[0], sheets[1]);
  ed.checkpoint();
  EXPECT_EQ(ed.undo()->message, "Undone: sheet order");
  EXPECT_EQ(ed.currentZine()->sheets[0].name, "Trip");
  // Move sheet names its own step.
  ed.moveSheet(1, 0);
  // The order changed as before, but the label is found first and replaces the description.
  EXPECT_EQ(ed.undo()->message, "Undone: Move sheet");
  EXPECT_EQ(ed.currentZine()->sheets[0].name, "Trip");
}

}  // namespace
}  // namespace qf::editor
