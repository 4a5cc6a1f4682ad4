/*
 * Decodes and encodes UTF-8 by shifting six bits for each continuation byte. The bytes C3 A9
 * decode to (3 << 6) | 0x29 = 0xE9, and appendUtf8 turns that back into the same two bytes.
 */
#include "engine/i18n/utf8.h"

namespace qf {

char32_t nextCodePoint(std::string_view s, size_t& i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[i + k]); };
  const unsigned char c = byte(0);
  // Stray continuation bytes, C0, C1 and F5 upwards get 0 and are refused below. Because C0 and C1
  // never pass, the overlong test needs to look at three- and four-byte forms only.
  const size_t more = c >= 0xF0 && c <= 0xF4 ? 3 : c >= 0xE0 && c < 0xF0 ? 2 : c >= 0xC2 && c < 0xE0 ? 1 : 0;
  if (c >= 0x80 && more == 0) {
    ++i;
    return notUtf8;
  }
  char32_t cp = more == 3 ? c & 0x07u : more == 2 ? c & 0x0Fu : more == 1 ? c & 0x1Fu : c;
  for (size_t k = 1; k <= more; ++k) {
    // The length test must come first, as byte(k) reads s without a bounds check.
    if (i + k >= s.size() || (byte(k) & 0xC0) != 0x80) {
      ++i;
      return notUtf8;
    }
    cp = (cp << 6) | (byte(k) & 0x3Fu);
  }
  const bool overlong = (more == 2 && cp < 0x800) || (more == 3 && cp < 0x10000);
  if (overlong || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
    ++i;
    return notUtf8;
  }
  i += more + 1;
  return cp;
}

void appendUtf8(char32_t cp, std::string& out) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace qf
