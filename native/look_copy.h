#pragma once
// The small copy Match one style measures, natively: the photo decoded
// upright (a JPEG at a reduced scale when that still leaves enough pixels)
// and averaged down to 192 pixels wide, as unpremultiplied RGBA.
#include <cstdint>
#include <span>

#include "engine/style/area_scale.h"

namespace qf::native {

inline constexpr int kLookCopyWidth = 192;

// Throws qf::Error with the reason when the file cannot be decoded.
style::Rgba lookCopy(std::span<const std::uint8_t> bytes);

}  // namespace qf::native
