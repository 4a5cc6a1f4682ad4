#include "native/photos/photo_image.h"

#include <algorithm>
#include <cstdlib>

#include "engine/pictures/file_kind.h"
#include "engine/pictures/upright_size.h"
#include "native/files/folder_walk.h"
#include "native/files/read_file.h"
#include "native/heif_image.h"
#include "native/image_decode.h"
#include "native/jpeg_encode.h"
#include "native/tiff_pages.h"

namespace qf::native {

int thumbSize(const std::string& s) {
  if (s.empty()) return kThumbDefault;
  char* end = nullptr;
  const double v = std::strtod(s.c_str(), &end);
  if (end != s.c_str() + s.size() || !(v == v)) return kThumbDefault;
  return static_cast<int>(std::clamp(v, static_cast<double>(kThumbMin), static_cast<double>(kThumbMax)));
}

std::optional<std::vector<std::uint8_t>> photoJpeg(const std::string& path, int side, bool thumb) {
  std::vector<std::uint8_t> bytes;
  if (files::readFile(path, bytes) != 0 || bytes.empty()) return std::nullopt;
  try {
    Surface picture;
    switch (pictures::sniffKind(bytes)) {
      case pictures::FileKind::heif: picture = HeifFile(bytes).image(0); break;
      case pictures::FileKind::tiff: {
        TiffFile tiff(bytes);
        for (int i = 0; i < tiff.directories() && !picture; ++i) picture = tiff.page(i);
        break;
      }
      case pictures::FileKind::picture: {
        const auto size = pictures::uprightSize(bytes);
        const double longer = size ? static_cast<double>(std::max(size->w, size->h)) : 0;
        picture = decodeImage(bytes, longer > 0 ? side / longer : 1);
        break;
      }
      default: return std::nullopt;
    }
    if (!picture) return std::nullopt;
    Surface fitted = scaledCopy(picture.get(), side);
    return encodeJpeg(fitted.get(), thumb ? 80 : 92);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::string servedName(const std::string& path) {
  std::string name = files::itemName(path);
  const size_t dot = name.rfind('.');
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  return (name.empty() ? std::string("photo") : name) + ".jpg";
}

}  // namespace qf::native
