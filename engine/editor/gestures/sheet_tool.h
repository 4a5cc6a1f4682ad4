#pragma once
// The sheet tool: pointer, wheel and key events on the current side driven
// through a small machine of states (idle → pointing → moving, turning,
// dragging a divider, carrying a photo, drifting, panning). Each event
// answers the effects the page must carry out.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/draw/side_drawing.h"
#include "engine/editor/editor_state.h"
#include "engine/editor/gestures/sheet_event.h"

namespace qf::editor::gestures {

// What the tool needs from outside the editor state.
struct ToolContext {
  std::vector<std::string> fonts;  // switched-on type faces, in menu order
};

Effects handle(EditorState& ed, const SheetEvent& ev, const ToolContext& cx = {});

// The active state as a path, for tests and the page: "sheet.idle",
// "sheet.pointing", "sheet.moving.text", "sheet.moving.photo", "sheet.turning",
// "sheet.divider", "sheet.carrying", "sheet.drifting", "sheet.panning".
std::string activePath(const SheetWork& work);

// The editing marks to draw on a sheet's side (nothing for other sides).
draw::DrawState drawState(const EditorState& ed, int sheet, int side, double k);

// The answer the page gets for an event.
nlohmann::json effectsJson(const Effects& fx, const EditorState& ed);
nlohmann::json selectionJson(const EditorState& ed);

// Remembers measured text boxes of a drawn side (pixels at u px/mm).
void noteTextBoxes(EditorState& ed, int sheet, int side, double u, const std::vector<draw::BoxSize>& boxes);

}  // namespace qf::editor::gestures
