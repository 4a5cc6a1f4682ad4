/*
 * Joins a stack's cached colour table and its film texture into one object, then runs both over a
 * photo's pixels with grain seeded from the photo's id.
 */
#include "engine/looks/prepared_look.h"

namespace qf::looks {

std::shared_ptr<const PreparedLook> prepareLook(TableCaches& caches, const model::Look& stack, bool quick) {
  auto table = caches.stack(stack, quick);
  if (!table) return nullptr;
  return std::make_shared<const PreparedLook>(
      PreparedLook{PixelTable(*table), quick ? std::nullopt : stackTexture(stack)});
}

void filterCopy(std::uint8_t* rgba, int w, int h, const PreparedLook& look, const std::string& photoId) {
  filterPixels(rgba, w, h, look.table, look.texture, grainSeed(photoId));
}

model::Look singleLook(const std::string& id, const std::string& name, const nlohmann::json& p, double strength) {
  // The entry goes through fxClean with no "on" value given.
  return model::fxClean({{"st", nlohmann::json::array({{{"id", id}, {"n", name}, {"a", strength}, {"p", p}}})}});
}

}  // namespace qf::looks
