#include "engine/store/free_name.h"

#include <set>

#include "engine/editor/editor_state.h"
#include "engine/i18n/tx.h"

namespace qf::store {

namespace {

// The lower-case form of one code point, for the scripts names are mostly
// written in; others compare as they are.
char32_t lower(char32_t c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 0x20;
  if (c >= 0x100 && c <= 0x17F && c != 0x130 && c != 0x138 && c != 0x149 && c != 0x178 && c != 0x17F) {
    // Latin Extended-A pairs letters as upper then lower, starting even up to
    // U+0137 and odd from U+0139 to U+0148 and from U+0179 on.
    bool oddUpper = (c >= 0x139 && c <= 0x148) || c >= 0x179;
    if ((c % 2 == 1) == oddUpper) return c + 1;
    return c;
  }
  if (c == 0x178) return 0xFF;
  if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 0x20;
  if (c >= 0x410 && c <= 0x42F) return c + 0x20;
  if (c >= 0x400 && c <= 0x40F) return c + 0x50;
  return c;
}

void putUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

std::string foldCase(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    auto b = static_cast<unsigned char>(s[i]);
    size_t n = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 0;
    if (n == 0 || i + n > s.size()) {
      // Not UTF-8: kept byte for byte.
      out += s[i++];
      continue;
    }
    char32_t c = n == 1 ? b : b & (0x7F >> n);
    for (size_t k = 1; k < n; ++k) c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    putUtf8(out, lower(c));
    i += n;
  }
  return out;
}

std::string freeName(const std::string& wanted, const std::vector<std::string>& taken) {
  std::set<std::string> names;
  for (const std::string& t : taken) names.insert(foldCase(editor::trimmed(t)));
  std::string name = editor::trimmed(wanted);
  if (name.empty()) name = tx("Untitled zine");
  if (!names.count(foldCase(name))) return name;
  std::string copy = tx("{0} copy", {name});
  if (!names.count(foldCase(copy))) return copy;
  for (int k = 2;; ++k) {
    std::string next = tx("{0} copy {1}", {name, std::to_string(k)});
    if (!names.count(foldCase(next))) return next;
  }
}

}  // namespace qf::store
