/*
 * Checks that photos land in reading order, that the plan's counts match worked cases and that a
 * whole fill is undone in one step. The model tests work on a one-sheet zine or a plain list of
 * dates and call the functions directly. The last one drives the engine through its actions and
 * views, from adding pictures to planning, filling and undoing.
 */
#include "engine/model/auto_fill.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/api/test_calls.h"
#include "engine/model/split_frames.h"

namespace qf::model {
namespace {

Zine oneSheet(const std::string& fold, int vi = 0) {
  Zine z;
  z.sheets.push_back(blankSheet("Sheet 1", fold, vi, "A4", 'l', 0, 0));
  return z;
}

// A part of a split frame shows as label, slash and path, so the cover's second part reads
// Cover/1.
std::vector<std::string> labels(const std::vector<Slot>& slots) {
  std::vector<std::string> out;
  for (const Slot& s : slots) out.push_back(s.l + (s.path.empty() ? "" : "/" + s.path));
  return out;
}

TEST(AutoFill, SlotsReadCoverFirstBackLast) {
  struct Case {
    const char* fold;
    std::vector<std::string> slots;
  };
  for (const Case& c : std::vector<Case>{
           {"mini8", {"1", "2", "3", "4", "5", "6", "7", "8"}},
           {"french", {"Cover", "In L", "In R", "Back"}},
           {"gatefold", {"Cover L", "Cover R", "Door L", "Inside L", "Inside R", "Door R", "Back", "Back"}},
       })
    EXPECT_EQ(labels(zineSlots(oneSheet(c.fold), false)), c.slots) << c.fold;
}

TEST(AutoFill, SplitPartsFillInOrderAndEmptyOnlyLeavesPhotosAlone) {
  Zine z = oneSheet("french");
  // Taken before the edits to serve as addresses: slots[0] is the cover, slots[1] In L. Both
  // frames keep their side and panel numbers, so the addresses still hold after the split.
  std::vector<Slot> slots = zineSlots(z, false);
  Frame& cover = z.sheets[0].sides[size_t(slots[0].si)].frames[size_t(slots[0].i)];
  frSplit(cover, "", 'r', "");
  Frame& inL = z.sheets[0].sides[size_t(slots[1].si)].frames[size_t(slots[1].i)];
  inL.id = "ikept";
  EXPECT_EQ(labels(zineSlots(z, false)), (std::vector<std::string>{"Cover/0", "Cover/1", "In R", "Back"}));
  EXPECT_EQ(labels(zineSlots(z, true)), (std::vector<std::string>{"Cover/0", "Cover/1", "In L", "In R", "Back"}));
  // Filled as a copy, so the second fill starts from the same state. Here ic goes to In R, because
  // In L already has a photo; with every part allowed, In L is the third place and takes ic.
  Zine empty = z;
  fillZine(empty, {"ia", "ib", "ic"}, false, 0);
  EXPECT_EQ(frAt(empty.sheets[0].sides[size_t(slots[0].si)].frames[size_t(slots[0].i)], "0")->id, "ia");
  EXPECT_EQ(frAt(empty.sheets[0].sides[size_t(slots[0].si)].frames[size_t(slots[0].i)], "1")->id, "ib");
  EXPECT_EQ(empty.sheets[0].sides[size_t(slots[1].si)].frames[size_t(slots[1].i)].id, "ikept");
  fillZine(z, {"ia", "ib", "ic"}, true, 0);
  EXPECT_EQ(z.sheets[0].sides[size_t(slots[1].si)].frames[size_t(slots[1].i)].id, "ic");
}

TEST(AutoFill, PlanAddsSheetsWhenAskedAndCapsThem) {
  struct Case {
    int photos;
    bool add;
    int newSheets, fit;
  };
  const Zine z = oneSheet("mini8");
  // Eight places and eight cells a sheet: 25 photos leave 17, hence 3 sheets; 1000 leave 992,
  // which would need 124, but the cap of 40 gives 8 + 40 × 8 = 328.
  for (const Case& c : {Case{10, false, 0, 8}, Case{10, true, 1, 10}, Case{5, true, 0, 5}, Case{25, true, 3, 25},
                        Case{1000, true, 40, 328}}) {
    FillPlan p = fillPlan(z, c.photos, false, c.add);
    EXPECT_EQ(p.newSheets, c.newSheets) << c.photos << (c.add ? " adding" : "");
    EXPECT_EQ(p.fit, c.fit) << c.photos << (c.add ? " adding" : "");
  }
  Zine grown = z;
  // Marks the first sheet, so the check below can tell that the added one took over its pad.
  grown.sheets[0].pad = 3;
  std::vector<std::string> ids;
  for (int k = 0; k < 10; ++k) ids.push_back("i" + std::to_string(k));
  std::vector<Slot> filled = fillZine(grown, ids, false, 1);
  ASSERT_EQ(grown.sheets.size(), 2u);
  EXPECT_EQ(filled.size(), 10u);
  EXPECT_EQ(grown.sheets[1].name, "Sheet 2");
  EXPECT_EQ(grown.sheets[1].pad, 3);
  // Index 8 is the ninth photo, the first one past the eight panels of the first sheet.
  EXPECT_EQ(filled[8].z, 1);
  EXPECT_EQ(filled[8].l, "1");
}

TEST(AutoFill, DatedPhotosFirstOldestFirstUndatedInListOrder) {
  // Indices 2 and 4 share the date 100 and keep their order, then come 5 (200) and 1 (300); the
  // undated 0 and 3 close the list.
  EXPECT_EQ(dateOrder({0, 300, 100, 0, 100, 200}), (std::vector<int>{2, 4, 5, 1, 0, 3}));
}

TEST(AutoFill, TheWholeFillIsOneUndoStep) {
  using testing::act;
  using testing::view;
  Engine e;
  act(e, {{"a", "zine.start"}, {"fold", "mini8"}, {"vi", 0}, {"paper", "A4"}, {"o", "l"}, {"name", "Fill"}});
  nlohmann::json records = nlohmann::json::array();
  // Dates fall as k grows, so the picture added last is the oldest.
  for (int k = 0; k < 10; ++k)
    records.push_back({{"name", "p" + std::to_string(k) + ".jpg"}, {"type", "image/jpeg"}, {"size", 10}, {"w", 40},
                       {"h", 30}, {"cd", 1600000000000 - k * 1000}});
  nlohmann::json ids = act(e, {{"a", "pictures.add"}, {"records", records}})["ids"];
  act(e, {{"a", "checkpoint"}});
  // Read between the checkpoint and the fill, so a single undo has to bring back exactly this
  // signature.
  const std::string before = view(e, "sig")["sig"];
  const int steps = view(e, "undo")["undo"];
  nlohmann::json plan = view(e, "fill.plan", {{"photos", ids}, {"order", "date"}, {"frames", "empty"}, {"add", true}});
  ASSERT_FALSE(plan.contains("error")) << plan;
  EXPECT_EQ(plan["order"][0], ids[9]);  // the oldest goes on the cover
  EXPECT_EQ(plan["newSheets"], 1);
  EXPECT_EQ(plan["fit"], 10);
  nlohmann::json done =
      act(e, {{"a", "zine.fill"}, {"photos", plan["order"]}, {"frames", "empty"}, {"newSheets", plan["newSheets"]}});
  ASSERT_FALSE(done.contains("error")) << done;
  EXPECT_EQ(done["placed"], 10);
  EXPECT_EQ(done["toast"], "Placed 10 photos.");
  EXPECT_EQ(view(e, "undo")["undo"], steps + 1);
  EXPECT_EQ(view(e, "editor")["sheets"].size(), 2u);
  act(e, {{"a", "undo"}});
  EXPECT_EQ(view(e, "sig")["sig"], before);
  EXPECT_EQ(view(e, "editor")["sheets"].size(), 1u);
  EXPECT_EQ(act(e, {{"a", "zine.fill"}, {"photos", {"inone"}}, {"frames", "empty"}, {"newSheets", 0}})["error"],
            "No such photo.");
}

}  // namespace
}  // namespace qf::model
