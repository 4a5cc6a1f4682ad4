#pragma once
// The pictures the library serves: thumbnails and full photos as JPEG,
// upright as their camera data says.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qf::native {

inline constexpr int kThumbMin = 64, kThumbMax = 1024, kThumbDefault = 320, kFullSide = 4096;

// The thumbnail size a request's `s` asks for: clamped, the default for
// anything that is not a number.
int thumbSize(const std::string& s);

// A JPEG fitting `side` × `side` (never enlarged). Thumbnails (`thumb`) are
// decoded at a reduced scale (native/image_decode.h's decodeAtLeast), a
// JPEG cut short as far as it goes. None when the file cannot be read or
// decoded.
std::optional<std::vector<std::uint8_t>> photoJpeg(const std::string& path, int side, bool thumb);

// The name a served photo carries: the file's name with its ending made ".jpg".
std::string servedName(const std::string& path);

}  // namespace qf::native
