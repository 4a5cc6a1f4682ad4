#pragma once
// What can be done to the texts of the current side: the keys, the side
// panel's Text section and "+ Text" all run these, so each is written once.
#include <string>
#include <vector>

#include "engine/editor/editor_state.h"

namespace qf::editor::gestures {

// The selected text of the current side, or nullptr.
model::Text* selectedText(EditorState& ed);
const model::Text* selectedText(const EditorState& ed);

// A new text centred on the selected part's panel, upright on the finished
// page, in `font`; it becomes the selection. False when no part is selected.
bool addText(EditorState& ed, const std::string& font);
// "+ Text": as addText, on panel 0 of the current side when no part is
// selected, with a new text's look in `colour`. Throws without an open zine.
void newText(EditorState& ed, const std::string& font, std::string colour);

// Deletes the selected text and clears the selection; false without one.
bool deleteText(EditorState& ed);
// The selected text's face stepped to the previous (dir < 0) or next
// switched-on face, wrapping round; answers the new face, or empty (nothing
// changed) when no text is selected or no face is switched on.
std::string stepTextFace(EditorState& ed, const std::vector<std::string>& faces, int dir);

}  // namespace qf::editor::gestures
