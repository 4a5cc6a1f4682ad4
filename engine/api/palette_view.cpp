// The zine's palette for the colour swatches. The page measures the photos
// it names (Match one style's small copies, kept by id) and asks again.
#include <nlohmann/json.hpp>

#include "engine/api/engine_state.h"
#include "engine/style/zine_palette.h"

namespace qf::api {

using nlohmann::json;

namespace {

json paletteView(const json&, const Engine::State& st) {
  const model::Zine* z = st.editor.currentZine();
  if (!z) return {{"need", json::array()}, {"colours", json::array()}};
  std::vector<const style::LookFeatures*> measured;
  json need = json::array();
  for (const std::string& id : style::palettePhotos(*z)) {
    auto it = st.looks->kept().find(id);
    if (it == st.looks->kept().end())
      need.push_back(id);
    else
      measured.push_back(&it->second.features);
  }
  return {{"need", std::move(need)}, {"colours", style::zinePalette(measured)}};
}

}  // namespace

void registerPaletteView(Actions&, Views& views) { views["zine.palette"] = paletteView; }

}  // namespace qf::api
