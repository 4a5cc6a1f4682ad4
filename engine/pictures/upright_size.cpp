/*
 * Reads the declared size, then swaps its sides when the EXIF orientation includes a quarter turn.
 */
#include "engine/pictures/upright_size.h"

#include <utility>

#include "engine/pictures/exif.h"

namespace qf::pictures {

std::optional<DeclaredSize> uprightSize(std::span<const std::uint8_t> bytes) {
  std::optional<DeclaredSize> size = declaredSize(bytes);
  // Without a size the orientation is not read at all.
  if (size && exifOrientation(bytes) >= 5 && exifOrientation(bytes) <= 8) std::swap(size->w, size->h);
  return size;
}

}  // namespace qf::pictures
