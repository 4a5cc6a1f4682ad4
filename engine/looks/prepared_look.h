#pragma once
// A stack made ready to filter pixels: its table for 8-bit pixels and its
// film texture. Prepared once from the table caches, then read-only, so any
// number of threads may filter copies with it at once.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/looks/film_texture.h"
#include "engine/looks/pixel_table.h"
#include "engine/looks/table_caches.h"

namespace qf::looks {

struct PreparedLook {
  PixelTable table;
  std::optional<Texture> texture;
};

// None when the stack is not in force. Quick: the quick tables of the live
// preview, and no texture.
std::shared_ptr<const PreparedLook> prepareLook(TableCaches& caches, const model::Look& stack, bool quick = false);

// A filtered copy of a photo's pixels, in place (light, table, grain).
void filterCopy(std::uint8_t* rgba, int w, int h, const PreparedLook& look, const std::string& photoId);

// A stack of one look at a strength, as the command line and the cards use it.
model::Look singleLook(const std::string& id, const std::string& name, const nlohmann::json& p, double strength);

}  // namespace qf::looks
