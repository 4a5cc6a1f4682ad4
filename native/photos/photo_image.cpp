/*
 * Turns a photo file into the JPEG bytes it is served as, and works out the size and name that go
 * with them. photoJpeg reads the whole file, tells its kind from the bytes, decodes, scales and
 * encodes; a std::exception on the way ends as no value.
 */
#include "native/photos/photo_image.h"

#include <algorithm>
#include <cstdlib>

#include "engine/pictures/file_kind.h"
#include "native/files/folder_walk.h"
#include "native/files/read_file.h"
#include "native/image_decode.h"
#include "native/jpeg_encode.h"

namespace qf::native {

int thumbSize(const std::string& s) {
  if (s.empty()) return kThumbDefault;
  char* end = nullptr;
  const double v = std::strtod(s.c_str(), &end);
  // Text left over ("200px") or a NaN gives the default; "5" becomes 64 and "inf" 1024. Clamping
  // comes before the cast because an int cannot hold every double.
  if (end != s.c_str() + s.size() || !(v == v)) return kThumbDefault;
  return static_cast<int>(std::clamp(v, static_cast<double>(kThumbMin), static_cast<double>(kThumbMax)));
}

std::optional<std::vector<std::uint8_t>> photoJpeg(const std::string& path, int side, bool thumb) {
  std::vector<std::uint8_t> bytes;
  if (files::readFile(path, bytes) != 0 || bytes.empty()) return std::nullopt;
  try {
    const pictures::FileKind kind = pictures::sniffKind(bytes);
    if (kind != pictures::FileKind::picture && kind != pictures::FileKind::heif && kind != pictures::FileKind::tiff)
      return std::nullopt;
    // A photo cut short shows what there is of it, as a browser would show it.
    Surface picture = decodeAtLeast(bytes, side, pictures::defaultMaxMegapixels, CutJpeg::keepWhatDecodes);
    Surface fitted = scaledCopy(picture.get(), side);
    return encodeJpeg(fitted.get(), thumb ? 80 : 92);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::string servedName(const std::string& path) {
  std::string name = files::itemName(path);
  const size_t dot = name.rfind('.');
  // A leading dot starts no ending: ".heic" becomes ".heic.jpg", "a.b.png" becomes "a.b.jpg".
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  return (name.empty() ? std::string("photo") : name) + ".jpg";
}

}  // namespace qf::native
