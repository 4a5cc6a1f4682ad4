#include "engine/editor/gestures/sheet_tool.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/editor/gestures/frame_ops.h"
#include "engine/editor/gestures/protect_crop.h"
#include "engine/editor/gestures/text_ops.h"
#include "engine/model/fonts.h"
#include "engine/model/split_frames.h"

namespace qf::editor::gestures {
namespace {

using model::Frame;

// A landscape A4 gatefold drawn 1188 × 840 (4 px per mm, one screen point per
// pixel): four portrait panels 297 px wide, frames without spacing.
constexpr double W = 1188, H = 840;

EditorState gatefold() {
  EditorState made;
  model::Random rnd("abc123");
  made.start({"gatefold", 0, "A4", 'l', "Trip", false}, {}, rnd);
  model::Zine z = *made.currentZine();
  for (const char* id : {"p1", "p2", "p3"}) {
    model::Photo p;
    p.id = id;
    z.bank.push_back(p);
  }
  z.sheets[0].sides[0].frames[0].id = "p1";
  EditorState ed;
  ed.open(z);
  ed.work.photoSizes["p1"] = {3000, 2000};
  return ed;
}

// The gatefold with a second, empty sheet after it; the first is current.
EditorState twoSheets() {
  EditorState ed = gatefold();
  model::Random rnd("xyz");
  ed.addSheet({}, rnd);
  ed.activate(0);
  return ed;
}

Frame& frame(EditorState& ed, int panel) {
  return ed.currentZine()->sheets[0].sides[0].frames[static_cast<size_t>(panel)];
}

SheetEvent at(const char* type, double x, double y, double time = 0) {
  SheetEvent e;
  e.type = type;
  e.sheet = 0;
  e.W = W;
  e.H = H;
  e.x = x;
  e.y = y;
  e.time = time;
  return e;
}

SheetEvent shifted(SheetEvent e) {
  e.shift = true;
  return e;
}

// Runs the events and records the active state after each.
std::vector<std::string> drive(EditorState& ed, const std::vector<SheetEvent>& events) {
  std::vector<std::string> path;
  for (const SheetEvent& e : events) {
    handle(ed, e);
    path.push_back(activePath(ed.work));
  }
  return path;
}

using Path = std::vector<std::string>;

TEST(SheetTool, CarriesAPhotoOutOfItsFrame) {
  struct Case {
    const char* name;
    const char* before1;  // what panel 1 holds first ("" none)
    double dropX;         // where the photo is released, on panel 1
    const char* panel0;   // afterwards
    const char* panel1;
    std::string selected;  // path of the selection on panel 1
  };
  const std::vector<Case> cases = {
      {"onto an empty frame it moves and empties the old place", "", 445, "", "p1", ""},
      {"onto a photo's middle it swaps", "p2", 445, "p2", "p1", ""},
      {"onto a photo's left quarter it splits with the photo on the left", "p2", 320, "", "p1|p2", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditorState ed = gatefold();
    frame(ed, 1).id = c.before1;
    Path path = drive(ed, {at("down", 150, 420), at("move", 200, 420), at("move", c.dropX, 420)});
    EXPECT_EQ(path, (Path{"sheet.pointing", "sheet.moving.photo", "sheet.carrying"}));
    // On the way the old place is covered and the target highlighted.
    draw::DrawState d = drawState(ed, 0, 0, 1);
    EXPECT_EQ(d.carried, (draw::PartRef{0, ""}));
    EXPECT_EQ(d.drop.panel, 1);
    EXPECT_EQ(d.splitPanel, c.selected.empty() ? -1 : 1);
    drive(ed, {at("up", c.dropX, 420)});
    EXPECT_EQ(activePath(ed.work), "sheet.idle");
    EXPECT_EQ(frame(ed, 0).id, c.panel0);
    const Frame& f1 = frame(ed, 1);
    std::string got = f1.split() ? f1.parts[0].id + "|" + f1.parts[1].id : f1.id;
    EXPECT_EQ(got, c.panel1);
    EXPECT_EQ(ed.work.sel, (Selection{1, c.selected, -1}));
    // The crop went back to where it was at pointer down before it travelled.
    EXPECT_EQ(model::frAt(f1, c.selected)->x, 0);
  }
}

TEST(SheetTool, CarriesAPhotoToAnotherSheet) {
  EditorState ed = twoSheets();
  drive(ed, {at("down", 150, 420), at("move", 400, 420)});
  SheetEvent over = at("move", 750, 420);
  over.sheet = 1;
  EXPECT_EQ(drive(ed, {over}), (Path{"sheet.carrying"}));
  EXPECT_EQ(drawState(ed, 0, 0, 1).carried, (draw::PartRef{0, ""}));  // its old place, on the other sheet
  over.type = "up";
  handle(ed, over);
  const model::Zine& z = *ed.currentZine();
  EXPECT_EQ(z.sa, 1);
  EXPECT_EQ(z.sheets[1].sides[0].frames[2].id, "p1");
  EXPECT_EQ(z.sheets[0].sides[0].frames[0].id, "");
  EXPECT_EQ(ed.work.sel, (Selection{2, "", -1}));
}

// The selection lies on the current sheet: carried over another, it is let go
// rather than pointing into the new sheet's panels.
TEST(SheetTool, CarryingOverAnotherSheetLetsTheSelectionGo) {
  EditorState ed = twoSheets();
  drive(ed, {at("down", 150, 420), at("up", 150, 420)});
  ASSERT_TRUE(ed.work.sel.isPart());
  SheetEvent carry = at("carry", 750, 420);
  carry.photo = "p2";
  carry.over = "sheet";
  carry.sheet = 1;
  handle(ed, carry);
  carry.type = "up";
  carry.over = "none";
  handle(ed, carry);
  EXPECT_EQ(ed.currentZine()->sa, 1);
  EXPECT_TRUE(ed.work.sel.empty());
}

TEST(SheetTool, ReleasedOutsideAnyFrameNothingChanges) {
  EditorState ed = gatefold();
  SheetEvent away = at("move", 700, 420);
  away.over = "pictures";
  drive(ed, {at("down", 150, 420), at("move", 400, 420), away});
  SheetEvent up = away;
  up.type = "up";
  handle(ed, up);
  EXPECT_EQ(frame(ed, 0).id, "p1");
  EXPECT_EQ(ed.work.sel, (Selection{0, "", -1}));  // selected again at its old place
}

TEST(SheetTool, CropDragFollowsThePointerAndSnapsToTheCentre) {
  struct Case {
    const char* name;
    double toX;
    bool shift;
    double x;  // the crop offset afterwards
    bool snapped;
  };
  const std::vector<Case> cases = {
      {"free movement", 210, false, 60 / 297.0, false},
      {"within 8 points of the centre it snaps", 155, false, 0, true},
      {"with Shift it does not", 155, true, 5 / 297.0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditorState ed = gatefold();
    SheetEvent move = at("move", c.toX, 420, 10);
    if (c.shift) move = shifted(move);
    Path path = drive(ed, {at("down", 150, 420, 0), move});
    EXPECT_EQ(path, (Path{"sheet.pointing", "sheet.moving.photo"}));
    EXPECT_NEAR(frame(ed, 0).x, c.x, 1e-9);
    EXPECT_EQ(ed.work.snapV, c.snapped);
    EXPECT_TRUE(drawState(ed, 0, 0, 1).active);
    drive(ed, {at("up", c.toX, 420, 500)});  // a slow release stops at once
    EXPECT_EQ(activePath(ed.work), "sheet.idle");
  }
}

TEST(SheetTool, AFastReleaseGlidesAndSlowsDown) {
  EditorState ed = gatefold();
  drive(ed, {at("down", 100, 420, 0), at("move", 110, 420, 10), at("move", 120, 420, 20), at("up", 120, 420, 25)});
  EXPECT_EQ(activePath(ed.work), "sheet.drifting");
  double x = frame(ed, 0).x;
  for (int t = 41; t < 2000 && activePath(ed.work) == "sheet.drifting"; t += 16) handle(ed, at("frame", 0, 0, t));
  EXPECT_EQ(activePath(ed.work), "sheet.idle");
  EXPECT_GT(frame(ed, 0).x, x);
}

TEST(SheetTool, DividerDragSnapsUnlessShiftIsHeld) {
  struct Case {
    const char* name;
    double toX;
    bool shift;
    double k;
    bool snapped;
  };
  const std::vector<Case> cases = {
      {"near a third it snaps to it", 100, false, 1 / 3.0, true},
      {"Shift drags freely", 100, true, 100 / 297.0, false},
      {"it stops at 8 %", 5, false, 0.08, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditorState ed = gatefold();
    model::frSplit(frame(ed, 0), "", 'r', "p2");
    SheetEvent move = at("move", c.toX, 420);
    if (c.shift) move = shifted(move);
    Path path = drive(ed, {at("down", 149, 420), move});
    EXPECT_EQ(path, (Path{"sheet.divider", "sheet.divider"}));
    EXPECT_NEAR(frame(ed, 0).k, c.k, 1e-9);
    draw::DrawState d = drawState(ed, 0, 0, 1);
    EXPECT_TRUE(d.divDragging);
    EXPECT_EQ(d.divSnapped, c.snapped);
    drive(ed, {at("up", c.toX, 420)});
    EXPECT_EQ(activePath(ed.work), "sheet.idle");
    EXPECT_FALSE(drawState(ed, 0, 0, 1).divDragging);
  }
}

TEST(SheetTool, TextMoveSnapsToThePanelCentre) {
  struct Case {
    const char* name;
    double dx;
    bool shift;
    double x;
    bool snapped;
  };
  // The text starts at x = 120 px; the first panel's centre is at 148.5 px.
  const std::vector<Case> cases = {
      {"near the centre it snaps", 24, false, 148.5 / W, true},
      {"with Shift it does not", 24, true, 144 / W, false},
      {"away from it, it follows", 60, false, 180 / W, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditorState ed = gatefold();
    model::Text t;
    t.t = "Hello";
    t.x = 120 / W;
    t.y = 300 / H;
    ed.currentZine()->sheets[0].sides[0].texts.push_back(t);
    noteTextBoxes(ed, 0, 0, 4, {{80, 30}});
    SheetEvent move = at("move", 120 + c.dx, 300);
    if (c.shift) move = shifted(move);
    Path path = drive(ed, {at("down", 120, 300), move, at("up", 120 + c.dx, 300, 500)});
    EXPECT_EQ(path, (Path{"sheet.pointing", "sheet.moving.text", "sheet.idle"}));
    const model::Text& moved = ed.currentZine()->sheets[0].sides[0].texts[0];
    EXPECT_NEAR(moved.x, c.x, 1e-9);
    EXPECT_NEAR(moved.y, 300 / H, 1e-9);
    EXPECT_EQ(ed.work.sel.text, 0);
  }
}

TEST(SheetTool, ClicksOnATextSelectThenEdit) {
  EditorState ed = gatefold();
  model::Text t;
  t.x = 0.5;
  t.y = 0.5;
  ed.currentZine()->sheets[0].sides[0].texts.push_back(t);
  noteTextBoxes(ed, 0, 0, 4, {{80, 30}});
  handle(ed, at("down", 594, 420));
  EXPECT_EQ(handle(ed, at("up", 594, 420)).editText, -1);
  handle(ed, at("down", 594, 420));
  EXPECT_EQ(handle(ed, at("up", 594, 420)).editText, 0);
}

TEST(SheetTool, ASelectionRemovedBetweenEventsIsDropped) {
  EditorState ed = gatefold();
  ed.currentZine()->sheets[0].sides[0].texts.push_back({});
  noteTextBoxes(ed, 0, 0, 4, {{80, 30}});
  handle(ed, at("down", 594, 420));
  ASSERT_EQ(ed.work.sel.text, 0);
  ed.currentZine()->sheets[0].sides[0].texts.clear();  // deleted from the side panel
  handle(ed, at("move", 620, 420));
  EXPECT_TRUE(ed.work.sel.empty());
  EXPECT_EQ(activePath(ed.work), "sheet.idle");
}

TEST(SheetTool, WheelZoomsTheSelectedPhotoOrTheView) {
  EditorState ed = gatefold();
  drive(ed, {at("down", 150, 420), at("up", 150, 420)});
  SheetEvent pinch = at("wheel", 150, 420);
  pinch.ctrl = true;
  pinch.dy = -10;
  handle(ed, pinch);
  EXPECT_NEAR(frame(ed, 0).z, std::exp(0.2), 1e-9);
  SheetEvent elsewhere = pinch;
  elsewhere.x = 600;
  EXPECT_NEAR(handle(ed, elsewhere).zoomView, std::exp(0.2), 1e-9);
  SheetEvent scroll = at("wheel", 150, 420);
  scroll.dx = 3;
  scroll.dy = 16;
  Effects fx = handle(ed, scroll);
  EXPECT_EQ(fx.scrollX, 3);
  EXPECT_EQ(fx.scrollY, 16);
}

TEST(SheetTool, TwoFingersZoomThePhotoAboutTheirMidpoint) {
  EditorState ed = gatefold();
  drive(ed, {at("down", 150, 420), at("up", 150, 420)});
  SheetEvent fingers = at("touch", 100, 400);
  fingers.x2 = 140;
  fingers.y2 = 400;
  fingers.phase = "begin";
  handle(ed, fingers);
  fingers.phase = "change";
  fingers.x = 80;
  fingers.x2 = 160;  // twice as far apart, same midpoint (120, 400)
  handle(ed, fingers);
  const Frame& f = frame(ed, 0);
  EXPECT_NEAR(f.z, 2, 1e-9);
  // The spot under the midpoint, left of the part's centre (148.5), stays there.
  double m = (120 - 148.5) / 297.0;
  EXPECT_NEAR(f.x, m - m * 2, 1e-9);
}

TEST(SheetTool, KeysDeleteAndNudge) {
  EditorState ed = gatefold();
  drive(ed, {at("down", 150, 420), at("up", 150, 420)});
  SheetEvent right = at("key", 0, 0);
  right.key = "ArrowRight";
  right.shift = true;
  handle(ed, right);
  EXPECT_NEAR(frame(ed, 0).x, 10 / 297.0, 1e-9);
  SheetEvent del = at("key", 0, 0);
  del.key = "Delete";
  EXPECT_TRUE(handle(ed, del).changed);
  EXPECT_EQ(frame(ed, 0).id, "");

  // A selected text goes as the panel's delete button takes it, selection and all.
  ASSERT_TRUE(addText(ed, "Inter"));
  del.key = "Backspace";
  EXPECT_TRUE(handle(ed, del).changed);
  EXPECT_TRUE(ed.currentZine()->sheets[0].sides[0].texts.empty());
  EXPECT_TRUE(ed.work.sel.empty());

  // Command keys belong to the menus: undo is the "undo" action, never a sheet key.
  ed.checkpoint();
  frame(ed, 0).x = 0.25;
  SheetEvent undo = at("key", 0, 0);
  undo.key = "z";
  undo.ctrl = true;
  Effects fx = handle(ed, undo);
  EXPECT_FALSE(fx.changed || fx.redraw || !fx.toast.empty());
  EXPECT_DOUBLE_EQ(frame(ed, 0).x, 0.25);
}

TEST(SheetTool, TAsksForATextAndArrowsStepThroughFacesByName) {
  EditorState ed = gatefold();
  drive(ed, {at("down", 150, 420), at("up", 150, 420)});
  SheetEvent t = at("key", 0, 0);
  t.key = "t";
  EXPECT_TRUE(handle(ed, t).addText);
  ASSERT_TRUE(addText(ed, "Inter"));
  ToolContext cx;
  cx.fonts = {"Fraunces", "Inter"};
  SheetEvent down = at("key", 0, 0);
  down.key = "ArrowDown";
  Effects fx = handle(ed, down, cx);
  // Past the last switched-on face it wraps to the first, and says which.
  EXPECT_EQ(ed.currentZine()->sheets[0].sides[0].texts.back().font, "Fraunces");
  EXPECT_EQ(fx.toast, model::fontLabel(*model::findFont("Fraunces")));
}

// On a turned view the page mirrors points into the sheet; what the user
// sees must still go the way the hand went.
TEST(SheetTool, TurnedViewKeepsNudgesAndPansInScreenDirections) {
  for (bool turned : {false, true}) {
    EditorState ed = gatefold();
    auto ev = [&](const char* type, double x, double y) {
      SheetEvent e = at(type, x, y);
      e.turned = turned;
      return e;
    };
    drive(ed, {ev("down", 150, 420), ev("up", 150, 420)});
    SheetEvent right = ev("key", 0, 0);
    right.key = "ArrowRight";
    handle(ed, right);
    EXPECT_NEAR(frame(ed, 0).x, (turned ? -1 : 1) / 297.0, 1e-9) << turned;

    SheetEvent space = ev("key", 0, 0);
    space.key = " ";
    EXPECT_EQ(handle(ed, space).pan, "start");
    // The pointer goes 10 points right on screen: mirrored, the sheet's x falls.
    handle(ed, ev("down", 600, 420));
    Effects fx = handle(ed, ev("move", turned ? 590 : 610, 420));
    EXPECT_DOUBLE_EQ(fx.scrollX, -10) << turned;
  }
}

TEST(SheetTool, APointerDownInTheMarginClearsTheSelection) {
  EditorState ed = gatefold();
  ed.currentZine()->sheets[0].pad = 10;  // 40 px of spacing round each frame
  drive(ed, {at("down", 150, 420), at("up", 150, 420)});
  ASSERT_TRUE(ed.work.sel.isPart());
  drive(ed, {at("down", 10, 420), at("up", 10, 420)});
  EXPECT_TRUE(ed.work.sel.empty());
}

TEST(SheetTool, CornerHandlesTurnInFifteenDegreeStepsWithShift) {
  EditorState ed = gatefold();
  drive(ed, {at("down", 150, 420), at("up", 150, 420)});
  // The photo is drawn 1260 × 840 round the panel's centre: its top-right
  // corner is at (780, 0); grab it from just outside.
  Path path = drive(ed, {at("down", 790, -5)});
  EXPECT_EQ(path, (Path{"sheet.turning"}));
  // A quarter turn about the centre (150, 420), a little short of it.
  double a = std::atan2(-420, 630) + 3.141592653589793 / 2 - 0.05;
  SheetEvent move = shifted(at("move", 150 + 757 * std::cos(a), 420 + 757 * std::sin(a)));
  drive(ed, {move, at("up", move.x, move.y)});
  EXPECT_NEAR(frame(ed, 0).r, 90, 1e-9);
  EXPECT_EQ(activePath(ed.work), "sheet.idle");
}

TEST(SheetTool, PasteIsNotOfferedOnceTheCopiedPhotoLeftPictures) {
  EditorState ed = gatefold();
  SheetEvent right = at("down", 150, 420);
  right.button = 2;
  Effects fx = handle(ed, right);
  ASSERT_EQ(fx.menu["items"][0]["id"], "copy");
  ASSERT_TRUE(runMenuItem(ed, "copy"));
  right.x = 450;
  EXPECT_EQ(handle(ed, right).menu["items"][0]["id"], "paste");
  ed.currentZine()->bank.erase(ed.currentZine()->bank.begin());
  EXPECT_EQ(handle(ed, right).menu["items"][0]["id"], "splitX");
}

// Crop protection keeps a grip of the frame covered whatever the crop.
TEST(ProtectCrop, KeepsTheGripCovered) {
  struct Case {
    const char* name;
    double x, z, r;
    double wantX;  // offset afterwards, fractions of the frame
  };
  // A 300 × 200 frame and a photo of the same proportions.
  const double w = 300, h = 200, g = 0.16 * 200;
  const std::vector<Case> cases = {
      {"inside, nothing moves", 0.3, 1, 0, 0.3},
      {"dragged far it stops with the grip covered", 5, 1, 0, (w / 2 - g + w / 2) / w},
      {"at zoom 0.1 it still cannot leave", 5, 0.1, 0, (w / 2 - g + w * 0.1 / 2) / w},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Frame f;
    f.id = "p";
    f.x = c.x;
    f.z = c.z;
    f.r = c.r;
    protectCrop(f, w, h, 3000, 2000);
    EXPECT_NEAR(f.x, c.wantX, 1e-9);
  }
  Frame cover;
  cover.id = "p";
  cover.x = 5;
  cover.mo = model::CoverPiece{};
  EXPECT_FALSE(protectCrop(cover, w, h, 3000, 2000));
}

}  // namespace
}  // namespace qf::editor::gestures
