/*
 * Rewrites UTF-8 text one letter at a time, either into lower case or into a key without Latin
 * accents. Both public functions hand mapLetters a callback: it decodes each code point and the
 * callback appends the replacement to the result. baseLetters lowers the letter first, so spelt
 * needs entries for small letters only.
 */
#include "engine/i18n/letter_fold.h"

#include "engine/i18n/utf8.h"

namespace qf {

namespace {

char32_t lower(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 32;
  if (c < 0xC0) return c;
  if (c <= 0xDE) return c == 0xD7 ? c : c + 32;
  // Has to come before the even/odd ranges: 0x130 is even, so the range below would turn it into
  // 0x131, the dotless i.
  if (c == 0x130) return 'i';
  if (c == 0x178) return 0xFF;
  // Capitals and small letters alternate here, with capitals on even code points; in the next
  // ranges they are odd. So 0x152 becomes 0x153, and 0x179 becomes 0x17A.
  if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) return c % 2 == 0 ? c + 1 : c;
  if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return c % 2 == 1 ? c + 1 : c;
  if (c == 0x386) return 0x3AC;
  if (c >= 0x388 && c <= 0x38A) return c + 37;
  if (c == 0x38C) return 0x3CC;
  if (c == 0x38E || c == 0x38F) return c + 63;
  if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 32;
  if (c >= 0x400 && c <= 0x40F) return c + 80;
  if (c >= 0x410 && c <= 0x42F) return c + 32;
  if (c == 0x1E9E) return 0xDF;
  return c;
}

// The plain letters of U+00C0 … U+00FF and U+0100 … U+017F, one per code
// point; '*' marks the ones spelt with two letters, '-' the ones kept.
constexpr std::string_view latin1 = "aaaaaa*ceeeeiiiidnooooo-ouuuuy**aaaaaa*ceeeeiiiidnooooo-ouuuuy*y";
constexpr std::string_view latinA =
    "aaaaaaccccccccddddeeeeeeeeeegggggggghhhhiiiiiiiiii**jjkkkllllllllllnnnnnnnnnoooooo**rrrrrrssssssssttttttuuuuuuuuuuuu"
    "wwyyyzzzzzzs";

std::string_view spelt(char32_t c) {
  switch (c) {
    case 0xE6: return "ae";
    case 0xFE: return "th";
    case 0xDF: return "ss";
    case 0x133: return "ij";
    case 0x153: return "oe";
    default: return {};
  }
}

template <class Map>
std::string mapLetters(std::string_view s, Map map) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    size_t at = i;
    char32_t cp = nextCodePoint(s, i);
    // nextCodePoint has moved i by one only, so the bad byte is kept and decoding resumes right
    // after it.
    if (cp == notUtf8)
      out += s[at];
    else
      map(cp, out);
  }
  return out;
}

}  // namespace

std::string lowerCase(std::string_view utf8) {
  return mapLetters(utf8, [](char32_t cp, std::string& out) { appendUtf8(lower(cp), out); });
}

std::string baseLetters(std::string_view utf8) {
  return mapLetters(utf8, [](char32_t cp, std::string& out) {
    char32_t c = lower(cp);
    char plain = '-';
    if (c >= 0xC0 && c <= 0xFF) plain = latin1[c - 0xC0];
    else if (c >= 0x100 && c <= 0x17F) plain = latinA[c - 0x100];
    if (plain == '*') out += spelt(c);
    else if (plain == '-') appendUtf8(c, out);
    else out += plain;
  });
}

}  // namespace qf
