#pragma once
// The Font menus of the Text and Spine sections.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace qf::editor::panel {

// [{family, label}]: the switched-on faces in menu order, and after them the
// face in use when it is not among them (switched off since), so the menu
// still shows it.
nlohmann::json fontMenu(const std::vector<std::string>& faces, const std::string& inUse);

// How a face is named in menus and messages: its label, or the family as
// written for a face the catalogue does not know.
std::string faceLabel(const std::string& family);

}  // namespace qf::editor::panel
