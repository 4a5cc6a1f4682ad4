#pragma once
// What can be done to the selected frame part of the current side: the
// right-click menu's items, the side panel's split buttons and the keys all
// run these. Each answers false (and changes nothing) when it does not apply.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/editor/editor_state.h"

namespace qf::editor::gestures {

bool copyPhoto(EditorState& ed);
bool pastePhoto(EditorState& ed);
bool removePhoto(EditorState& ed);
// 'x' side by side (new empty part on the page's right), 'y' stacked (below).
bool splitPart(EditorState& ed, char dir);
bool joinPart(EditorState& ed);
// Empties the selected part (Delete): its photo id only.
bool clearPart(EditorState& ed);

// The menu for the selected part: [{id, label, destructive?} | {separator: true}].
nlohmann::json frameMenu(EditorState& ed);
// Runs a menu item by id (copy, paste, remove, splitX, splitY, join).
bool runMenuItem(EditorState& ed, const std::string& id);

}  // namespace qf::editor::gestures
