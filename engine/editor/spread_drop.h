#pragma once
// A photo dropped on the join of two pages runs across both: one undo step,
// "Across two pages".
#include <array>
#include <optional>
#include <string>

#include "engine/editor/editor_state.h"
#include "engine/model/spans.h"

namespace qf::editor {

// The photo (from Pictures, or carried out of `from`, which it leaves) across
// the two pages, left page first, under a new link `key`. The left half
// becomes the selection on its side, which becomes current. Throws qf::Error
// (nothing changed) when a page or the photo is missing or its size unknown.
void spreadDrop(EditorState& ed, const std::array<model::PageRef, 2>& pages, const std::string& photo,
                const std::optional<gestures::CarrySource>& from, const std::string& key);

// The zine with the photo across the two pages, for the preview while a
// photo is carried over their join; nothing changes in the zine itself.
model::Zine spreadPreview(const EditorState& ed, const std::array<model::PageRef, 2>& pages,
                          const std::string& photo);

}  // namespace qf::editor
