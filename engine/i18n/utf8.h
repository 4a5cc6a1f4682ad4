#pragma once
// Walking UTF-8 text one character at a time.
#include <string>
#include <string_view>

namespace qf {

// What nextCodePoint gives for a byte that does not begin a well-formed
// sequence (overlong and surrogate-range forms included).
constexpr char32_t notUtf8 = 0xFFFFFFFF;

// The code point of the sequence at s[i] (i < s.size()), with i moved past
// it; a bad byte gives notUtf8 and moves i by one.
char32_t nextCodePoint(std::string_view s, size_t& i);

void appendUtf8(char32_t cp, std::string& out);

}  // namespace qf
