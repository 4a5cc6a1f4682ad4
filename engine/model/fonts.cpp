/*
 * Keeps the type faces in one function-local list, built from a table on first use and able to
 * grow while the program runs. fonts() and findFont read that list, and addUserFont appends to it.
 * Appending may move the storage, so pointers from findFont and references to single faces must
 * not be kept across addUserFont.
 */
#include "engine/model/fonts.h"

#include "engine/i18n/tx.h"

namespace qf::model {
namespace {

std::vector<FontFace> build() {
  const std::pair<const char*, const char*> table[] = {
      {"Fraunces", "interface"},
      {"Bricolage Grotesque", ""},
      {"Instrument Serif", ""},
      {"Syne", ""},
      {"Space Grotesk", ""},
      {"Space Mono", ""},
      {"Geist", ""},
      {"Instrument Sans", ""},
      {"Newsreader", ""},
      {"Young Serif", ""},
      {"Gloock", ""},
      {"Unbounded", ""},
      {"Familjen Grotesk", ""},
      {"Caprasimo", ""},
      {"DM Serif Display", ""},
      {"Gabarito", ""},
      {"Inter", "neo-grotesque sans"},
      {"Jost", "geometric sans"},
      {"EB Garamond", "old-style serif"},
      {"Libre Baskerville", "transitional serif"},
      {"Bodoni Moda", "high-contrast serif"},
      {"Tinos", "newspaper serif"},
      {"Libre Caslon Text", "old-style serif"},
      {"Cabin", "humanist sans"},
      {"Playfair Display", "display serif"},
      {"Marcellus", "flared serif"},
      {"Open Sans", "humanist sans"},
      {"Archivo", "grotesque sans"},
      {"Nunito Sans", "geometric sans"},
      {"Zilla Slab", "slab serif"},
      {"Courier Prime", "typewriter"},
      {"Abril Fatface", ""},
      {"Cormorant Garamond", ""},
      {"Yeseva One", ""},
      {"Shrikhand", ""},
      {"Fredericka the Great", ""},
  };
  std::vector<FontFace> list;
  for (const auto& [family, kind] : table) list.push_back({family, kind, fontFile(family)});
  return list;
}

std::vector<FontFace>& catalogue() {
  static std::vector<FontFace> list = build();
  return list;
}

}  // namespace

const std::vector<FontFace>& fonts() { return catalogue(); }

bool addUserFont(const std::string& family) {
  // The comparison is exact, so "inter" would be accepted beside "Inter".
  if (family.empty() || findFont(family)) return false;
  catalogue().push_back({family, "", "", true});
  return true;
}

const FontFace* findFont(std::string_view family) {
  for (const FontFace& f : fonts())
    if (f.family == family) return &f;
  return nullptr;
}

std::string fontLabel(const FontFace& face) {
  // Tested before kind, so a user's face shows "(yours)" whatever its kind holds.
  if (face.yours) return face.family + " " + tx("(yours)");
  if (face.kind.empty()) return face.family;
  return face.family + " (" + tx(face.kind) + ")";
}

std::string fontFile(std::string_view family) {
  std::string slug;
  // Only A to Z are lowered, independent of the locale; other bytes pass through unchanged. "DM
  // Serif Display" becomes "dm-serif-display".
  for (char c : family) {
    if (c == ' ')
      slug += '-';
    else if (c >= 'A' && c <= 'Z')
      slug += char(c - 'A' + 'a');
    else
      slug += c;
  }
  return "fonts/" + slug + ".woff2";
}

}  // namespace qf::model
