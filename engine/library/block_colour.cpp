/*
 * Derives a block's colour and letter from the name alone, with no stored state; both functions
 * step through it with nextCodePoint.
 */
#include "engine/library/block_colour.h"

#include <array>
#include <cstdint>

#include "engine/i18n/utf8.h"

namespace qf::library {

namespace {

// The hash picks by position, so reordering or resizing this list changes the colour of existing
// names.
constexpr std::array<const char*, 12> palette = {"#F2B632", "#E5472F", "#2F9E8F", "#1E1A16", "#3255A4", "#FF48B0",
                                                 "#765BA7", "#00A95C", "#FF6C2F", "#0078BF", "#914E72", "#FFE800"};

bool blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

}  // namespace

std::string pjCol(std::string_view name) {
  std::uint32_t h = 7;
  for (size_t i = 0; i < name.size();) {
    size_t at = i;
    char32_t cp = nextCodePoint(name, i);
    // Beyond U+FFFF the first UTF-16 unit is the high surrogate.
    std::uint32_t unit = cp == notUtf8   ? static_cast<unsigned char>(name[at])
                         : cp > 0xFFFF ? 0xD800 + ((cp - 0x10000) >> 10)
                                       : cp;
    // Wraps at 32 bits by design of the unsigned type. "A" gives 7 * 31 + 65 = 282, and 282 % 12 =
    // 6 picks "#765BA7"; an empty name keeps 7.
    h = h * 31 + unit;
  }
  return palette[h % palette.size()];
}

std::string blockLetter(std::string_view name) {
  size_t i = 0;
  while (i < name.size() && blank(name[i])) ++i;
  if (i == name.size()) return "?";
  size_t at = i;
  nextCodePoint(name, i);
  return std::string(name.substr(at, i - at));
}

}  // namespace qf::library
