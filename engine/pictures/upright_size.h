#pragma once
// The size a picture shows at, read from its header: decoding turns a
// picture as its EXIF orientation says, so a photo taken on its side is
// taller than its header declares it wide.
#include <optional>
#include <span>

#include "engine/pictures/declared_size.h"

namespace qf::pictures {

// The declared size, width and height swapped for orientations 5 to 8; none
// when the header cannot be read.
std::optional<DeclaredSize> uprightSize(std::span<const std::uint8_t> bytes);

}  // namespace qf::pictures
