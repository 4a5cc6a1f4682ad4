/*
 * Builds the choices of a font menu in the order given, adding the face in use at the end if no
 * listed family has exactly that name; an empty name adds nothing.
 */
#include "engine/editor/panel/font_menu.h"

#include <algorithm>

#include "engine/model/fonts.h"

namespace qf::editor::panel {

nlohmann::json fontMenu(const std::vector<std::string>& faces, const std::string& inUse) {
  nlohmann::json out = nlohmann::json::array();
  for (const std::string& f : faces) out.push_back({{"family", f}, {"label", faceLabel(f)}});
  if (!inUse.empty() && std::find(faces.begin(), faces.end(), inUse) == faces.end())
    out.push_back({{"family", inUse}, {"label", faceLabel(inUse)}});
  return out;
}

std::string faceLabel(const std::string& family) {
  const model::FontFace* f = model::findFont(family);
  return f ? model::fontLabel(*f) : family;
}

}  // namespace qf::editor::panel
