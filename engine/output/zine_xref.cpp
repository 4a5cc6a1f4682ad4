/*
 * Walks a chain of classic cross-reference sections from the newest to the oldest and gathers the
 * byte offsets of the objects marked in use. The file's tail yields the last startxref offset;
 * each round then checks for the xref keyword there, reads the section, parses its entries into
 * one shared map and takes the next offset from /Prev. Since newer sections are parsed first and
 * inserts never overwrite, the order of the walk lets a newer in-use entry win. A malformed table
 * discards everything, while a chain that merely stops keeps what was gathered.
 */
#include "engine/output/zine_xref.h"

#include <set>
#include <string>
#include <string_view>

namespace qf::output {

namespace {

constexpr int kMaxSections = 20;
constexpr std::size_t kTail = 2048;
// Bytes after the trailer keyword that are searched for /Prev; section() reads on until it holds
// that many or the file ends.
constexpr std::size_t kPrevWithin = 800;

bool white(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0'; }
bool digit(char c) { return c >= '0' && c <= '9'; }

std::string text(const std::vector<std::uint8_t>& b) { return std::string(b.begin(), b.end()); }

// A whole number at `i` (after white space); moves `i` past it.
std::optional<std::uint64_t> number(std::string_view s, std::size_t& i) {
  while (i < s.size() && white(s[i])) ++i;
  if (i >= s.size() || !digit(s[i])) return std::nullopt;
  std::uint64_t v = 0;
  for (int n = 0; i < s.size() && digit(s[i]); ++i, ++n) {
    // A nineteenth digit rejects the number, so v stays below 10^18 and the arithmetic cannot
    // overflow.
    if (n >= 18) return std::nullopt;
    v = v * 10 + static_cast<std::uint64_t>(s[i] - '0');
  }
  return v;
}

// The section from `offset` up to and including what follows "trailer"
// (enough to hold /Prev), read in growing ranges; empty when no trailer.
std::string section(const RangeSource& file, std::uint64_t offset) {
  std::string s;
  std::size_t want = 64 * 1024;
  while (offset + s.size() < file.size) {
    std::vector<std::uint8_t> more = file.read(offset + s.size(), want);
    if (more.empty()) break;
    s += text(more);
    const std::size_t t = s.find("trailer");
    if (t != std::string::npos && (s.size() >= t + 7 + kPrevWithin || offset + s.size() >= file.size)) return s;
    // Reads of 64, 128, 256 KiB and so on, each appended to the last, keep the number of reads
    // small for a long table.
    want *= 2;
  }
  return s.find("trailer") == std::string::npos ? std::string() : s;
}

// Records the in-use entries of every subsection; false when the table is malformed.
bool readTable(std::string_view s, std::map<long long, std::uint64_t>& map) {
  std::size_t i = s.find("xref") + 4;
  for (;;) {
    while (i < s.size() && white(s[i])) ++i;
    if (s.compare(i, 7, "trailer") == 0) return true;
    // The two reads run left to right and share i, so first must be declared before count. A
    // subsection headed "5 3" describes objects 5, 6 and 7.
    const auto first = number(s, i), count = number(s, i);
    if (!first || !count || *count > 10000000) return false;
    for (std::uint64_t k = 0; k < *count; ++k) {
      const auto offset = number(s, i);
      const auto generation = number(s, i);
      while (i < s.size() && white(s[i])) ++i;
      if (!offset || !generation || i >= s.size() || (s[i] != 'n' && s[i] != 'f')) return false;
      const long long object = static_cast<long long>(*first + k);
      if (s[i] == 'n') map.emplace(object, *offset);  // a newer section's entry stays
      ++i;
    }
  }
}

}  // namespace

std::optional<std::map<long long, std::uint64_t>> zineXref(const RangeSource& file) {
  try {
    const std::uint64_t tailAt = file.size > kTail ? file.size - kTail : 0;
    const std::string tail = text(file.read(tailAt, kTail));
    const std::size_t sx = tail.rfind("startxref");
    if (sx == std::string::npos) return std::nullopt;
    std::size_t i = sx + 9;
    std::optional<std::uint64_t> offset = number(tail, i);
    std::map<long long, std::uint64_t> map;
    std::set<std::uint64_t> seen;
    // The set of visited offsets ends a /Prev loop and the round limit ends a long chain; both
    // keep what the map holds by then.
    for (int round = 0; offset && round < kMaxSections && seen.insert(*offset).second; ++round) {
      if (*offset >= file.size) break;
      const std::string head = text(file.read(*offset, 64));
      std::size_t h = 0;
      while (h < head.size() && white(head[h])) ++h;
      // Anything but the keyword, such as a cross-reference stream, ends the walk without
      // discarding the sections already read.
      if (head.compare(h, 4, "xref") != 0) break;
      const std::string s = section(file, *offset);
      if (s.empty() || !readTable(s, map)) return std::nullopt;
      const std::size_t t = s.find("trailer");
      // The view starts at the trailer keyword, so prev and p count from there and not from the
      // start of s.
      const std::string_view after = std::string_view(s).substr(t, 7 + kPrevWithin);
      const std::size_t prev = after.find("/Prev");
      offset.reset();
      if (prev != std::string_view::npos) {
        std::size_t p = prev + 5;
        offset = number(after, p);
      }
    }
    if (map.empty()) return std::nullopt;
    return map;
  } catch (...) {
    return std::nullopt;
  }
}

}  // namespace qf::output
