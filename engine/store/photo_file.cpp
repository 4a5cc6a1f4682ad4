/*
 * Builds a file name from a photo's id and MIME type, replacing unsafe characters and then looking
 * the extension up in a small table.
 */
#include "engine/store/photo_file.h"

#include <array>
#include <utility>

namespace qf::store {

namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 10> extensions{{
    {"image/jpeg", ".jpg"},
    {"image/png", ".png"},
    {"image/webp", ".webp"},
    {"image/gif", ".gif"},
    {"image/heic", ".heic"},
    {"image/heif", ".heif"},
    {"image/tiff", ".tif"},
    {"image/avif", ".avif"},
    {"image/bmp", ".bmp"},
    {"image/svg+xml", ".svg"},
}};

// ASCII ranges are spelled out so the answer does not depend on the locale, as that of `isalnum`
// can.
bool safe(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
         c == '-';
}

}  // namespace

std::string photoFileName(std::string_view id, std::string_view type) {
  std::string out;
  // Five is the length of the longest extensions, such as ".heic".
  out.reserve(id.size() + 5);
  for (char c : id) {
    // One underscore per character, not per byte of its UTF-8 form.
    if ((static_cast<unsigned char>(c) & 0xC0) == 0x80) continue;
    // For a multi-byte character only the lead byte gets here: "é" is two bytes but gives one
    // underscore.
    out += safe(c) ? c : '_';
  }
  // The type must match exactly, so one with capitals or parameters gets no extension.
  for (const auto& [mime, ext] : extensions)
    if (mime == type) return out + std::string(ext);
  return out;
}

}  // namespace qf::store
