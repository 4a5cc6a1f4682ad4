#pragma once
// The sheet tool's handlers, one file per gesture; sheet_tool.cpp routes
// events to them.
#include "engine/editor/gestures/sheet_place.h"
#include "engine/editor/gestures/sheet_tool.h"

namespace qf::editor::gestures {

void pointerDown(EditorState& ed, const SheetEvent& ev, Effects& fx);
void pointerMove(EditorState& ed, const SheetEvent& ev, Effects& fx);
void pointerUp(EditorState& ed, const SheetEvent& ev, Effects& fx);
void hover(EditorState& ed, const SheetEvent& ev, Effects& fx);

// Carrying a photo (carry.cpp).
void startCarry(EditorState& ed, const std::string& id, std::optional<CarrySource> from, Effects& fx);
void carryMove(EditorState& ed, const SheetEvent& ev, Carrying& c, Effects& fx);
void carryDrop(EditorState& ed, const SheetEvent& ev, Carrying c, Effects& fx);
void carryCancel(EditorState& ed, const Carrying& c, Effects& fx);

// Wheel, pinch and photo zoom (zoom.cpp).
void wheel(EditorState& ed, const SheetEvent& ev, Effects& fx);
void pinch(EditorState& ed, const SheetEvent& ev, Effects& fx);
void touch(EditorState& ed, const SheetEvent& ev, Effects& fx);
// Zooms the selected photo by a factor, clamped, and protects its crop.
bool photoZoom(EditorState& ed, const Place& p, double factor);

// Momentum (drift.cpp).
void releaseMove(EditorState& ed, const SheetEvent& ev, Moving m, Effects& fx);
void driftFrame(EditorState& ed, const SheetEvent& ev, Effects& fx);

// Keys (sheet_keys.cpp).
void key(EditorState& ed, const SheetEvent& ev, const ToolContext& cx, Effects& fx);

// The right-click menu (frame_menu.cpp).
void openFrameMenu(EditorState& ed, const SheetEvent& ev, Effects& fx);

}  // namespace qf::editor::gestures
