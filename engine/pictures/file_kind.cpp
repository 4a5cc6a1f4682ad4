/*
 * Decides what kind of file something is, either from its name and declared type or from its first
 * bytes. sniffType turns signatures into media types, and sniffKind passes such a type to kindOf
 * with an empty name, so both routes share one mapping. photoType lets the bytes overrule the type
 * it was given.
 */
#include "engine/pictures/file_kind.h"

#include "engine/pictures/byte_view.h"

namespace qf::pictures {

namespace {

bool endsWithAny(std::string_view name, std::initializer_list<std::string_view> endings) {
  for (auto e : endings)
    if (endsWithNoCase(name, e)) return true;
  return false;
}

bool isOrdinaryName(std::string_view name) {
  return endsWithAny(name, {".jpg", ".jpeg", ".png", ".webp", ".gif", ".avif", ".bmp"});
}

bool contains(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }

// ISO media files name their kind by brands in the ftyp box: the major brand
// and the compatible ones after the minor version.
bool hasBrand(const ByteView& b, std::string_view brand) {
  auto size = b.u32(0, false);
  if (!size || !b.matches(4, "ftyp")) return false;
  // The box may claim more than the head holds, so brands are sought only in the bytes present.
  size_t end = std::min<size_t>(*size, b.size());
  if (b.matches(8, brand)) return true;
  // The major brand is at 8 and the minor version at 12. A 24-byte box thus has two compatible
  // brands, at 16 and 20.
  for (size_t at = 16; at + 4 <= end; at += 4)
    if (b.matches(at, brand)) return true;
  return false;
}

}  // namespace

// Only the name is folded to lower case, and only its ASCII letters, so `ending` must be given in
// lower case.
bool endsWithNoCase(std::string_view name, std::string_view ending) {
  if (name.size() < ending.size()) return false;
  auto tail = name.substr(name.size() - ending.size());
  for (size_t i = 0; i < tail.size(); ++i) {
    char c = tail[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != ending[i]) return false;
  }
  return true;
}

bool isPictureName(std::string_view name) {
  return isOrdinaryName(name) || endsWithAny(name, {".heic", ".heif", ".tif", ".tiff"});
}

FileKind kindOf(std::string_view name, std::string_view type) {
  // A known ending wins over the type: "a.heic" declared as image/jpeg is still heif. The type is
  // asked only when no ending fits.
  if (endsWithAny(name, {".zine", ".json"})) return FileKind::project;
  if (endsWithAny(name, {".heic", ".heif"})) return FileKind::heif;
  if (endsWithAny(name, {".tif", ".tiff"})) return FileKind::tiff;
  if (endsWithNoCase(name, ".pdf")) return FileKind::pdf;
  if (isOrdinaryName(name)) return FileKind::picture;
  if (contains(type, "heic") || contains(type, "heif")) return FileKind::heif;
  if (contains(type, "tiff")) return FileKind::tiff;
  if (type == "application/pdf") return FileKind::pdf;
  // Comes after the HEIF and TIFF tests, since their types begin with "image/" too.
  if (type.substr(0, 6) == "image/") return FileKind::picture;
  return FileKind::other;
}

std::string sniffType(std::span<const std::uint8_t> head) {
  ByteView b(head);
  if (b.matches(0, "\xFF\xD8\xFF")) return "image/jpeg";
  if (b.matches(0, "\x89PNG\r\n\x1a\n")) return "image/png";
  if (b.matches(0, "GIF87a") || b.matches(0, "GIF89a")) return "image/gif";
  if (b.matches(0, "RIFF") && b.matches(8, "WEBP")) return "image/webp";
  // Two letters alone could open an ordinary text, so at least 26 bytes are asked for as well.
  if (b.matches(0, "BM") && b.has(0, 26)) return "image/bmp";
  if (b.matches(0, std::string_view("II*\0", 4)) || b.matches(0, std::string_view("MM\0*", 4))) return "image/tiff";
  if (b.matches(0, "%PDF-")) return "application/pdf";
  // AVIF files list "mif1" too, so they are told apart first.
  if (hasBrand(b, "avif") || hasBrand(b, "avis")) return "image/avif";
  for (auto brand : {"heic", "heix", "heim", "heis", "hevc", "hevx"})
    if (hasBrand(b, brand)) return "image/heic";
  // These general brands come last, so a file that also lists a more exact one gets the exact
  // type.
  if (hasBrand(b, "mif1") || hasBrand(b, "msf1")) return "image/heif";
  return {};
}

FileKind sniffKind(std::span<const std::uint8_t> head) {
  auto type = sniffType(head);
  if (type.empty()) return FileKind::other;
  // With no name to go by, the result is never FileKind::project, which only an ending can give.
  return kindOf("", type);
}

std::string photoType(std::span<const std::uint8_t> bytes, std::string_view given) {
  auto seen = sniffType(bytes);
  if (!seen.empty()) return seen;
  if (given.substr(0, 6) == "image/") return std::string(given);
  // Unknown bytes with no image type declared are passed on as JPEG, so the result is never empty.
  return "image/jpeg";
}

}  // namespace qf::pictures
