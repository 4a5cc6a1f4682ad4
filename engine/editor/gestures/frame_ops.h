#pragma once
// What can be done to the selected frame part of the current side: the
// right-click menu's items, the side panel's split buttons and the keys all
// run these (texts: text_ops.h). Each answers false (and changes nothing) when it does not apply.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/editor/editor_state.h"

namespace qf::editor::gestures {

bool copyPhoto(EditorState& ed);
bool pastePhoto(EditorState& ed);
bool removePhoto(EditorState& ed);
// A photo of Pictures into the selected part, as a plain click in the list
// puts it; false when the photo is not in Pictures.
bool placePhoto(EditorState& ed, const std::string& id);
// 'x' side by side (new empty part on the page's right), 'y' stacked (below).
bool splitPart(EditorState& ed, char dir);
bool joinPart(EditorState& ed);
// Empties the selected part (Delete): its photo id only.
bool clearPart(EditorState& ed);
// The crop buttons: "reset" (x, y 0, z 1, r 0), "fill" (x, y 0, z 1, turn
// kept), "fit" (the whole photo visible in a w × h part, which needs the
// photo's natural size), "flip" (turned 180°).
bool cropButton(EditorState& ed, const std::string& op, double w, double h);
// Makes `sel` the selection when it names a text or an unsplit part of the
// current side, or nothing; false (the selection kept) otherwise. Naming a
// text or a part throws without an open zine.
bool select(EditorState& ed, const Selection& sel);

// A crop slider ('z' zoom, 'r' turn, clamped to its range) on the selected
// part's photo, the crop protected after as on the sheet; the photo shows
// past its frame until the page settles it (the active flag). False when no
// photo is selected or the field is neither.
bool setCrop(EditorState& ed, char field, double value);

// The menu for the selected part: [{id, label, destructive?} | {separator: true}].
nlohmann::json frameMenu(EditorState& ed);
// Runs a menu item by id (copy, paste, remove, splitX, splitY, join).
bool runMenuItem(EditorState& ed, const std::string& id);

}  // namespace qf::editor::gestures
