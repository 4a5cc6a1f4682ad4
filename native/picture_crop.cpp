/*
 * Keeps a heap copy of the crop as user data on the surface, which frees it when it is destroyed
 * or marked again.
 */
#include "native/picture_crop.h"

namespace qf::native {
namespace {

// Cairo tells keys apart by address, not by content.
const cairo_user_data_key_t kCropKey{};

}  // namespace

void setCrop(cairo_surface_t* part, const PictureCrop& crop) {
  cairo_surface_set_user_data(part, &kCropKey, new PictureCrop(crop),
                              [](void* data) { delete static_cast<PictureCrop*>(data); });
}

std::optional<PictureCrop> cropOf(cairo_surface_t* picture) {
  if (const auto* crop = static_cast<const PictureCrop*>(cairo_surface_get_user_data(picture, &kCropKey))) return *crop;
  return std::nullopt;
}

}  // namespace qf::native
