/*
 * Reads the manifest and photos back from a PDF by matching the text of stream dictionaries
 * instead of parsing the whole format. zineRead tries the start of the file first and, if the
 * manifest stream there is plain, takes the photos through the cross-reference table. When either
 * quick step does not work out, it loads the whole file and relies on findStreams. Failures end in
 * an Error carrying a translated reason.
 */
#include "engine/output/zine_read.h"

#include <algorithm>
#include <string>

#include "engine/error.h"
#include "engine/i18n/tx.h"
#include "engine/output/inflate.h"
#include "engine/output/zine_xref.h"

namespace qf::output {

using nlohmann::json;

namespace {

// Beyond this a stream cannot be a photo this program kept.
constexpr std::size_t kMaxInflated = std::size_t(1) << 30;
// What is read at a photo's offset to check its object header.
constexpr std::size_t kObjectHead = 400;

bool blank(char c) { return c == ' ' || c == '\t'; }
bool white(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0'; }
bool delimiter(char c) {
  return c == '(' || c == ')' || c == '<' || c == '>' || c == '[' || c == ']' || c == '{' || c == '}' || c == '/' ||
         c == '%';
}
bool regular(char c) { return !white(c) && !delimiter(c); }
bool digit(char c) { return c >= '0' && c <= '9'; }

// The view borrows the vector's bytes, so the vector must outlive it and stay unchanged.
std::string_view asText(const std::vector<std::uint8_t>& b) {
  return {reinterpret_cast<const char*>(b.data()), b.size()};
}

[[noreturn]] void notQuirefold() { throw Error(tx("this is not a Quirefold file")); }
[[noreturn]] void noData() { throw Error(tx("this PDF has no Quirefold data in it (was it re-saved by another app?)")); }
[[noreturn]] void unreadable() {
  throw Error(tx("this file was re-saved by another app in a way Quirefold cannot read"));
}
[[noreturn]] void damaged() { throw Error(tx("the file is damaged")); }

// The key's position in the dictionary as a whole name, or npos.
std::size_t key(std::string_view dict, std::string_view name) {
  for (std::size_t at = dict.find(name); at != std::string_view::npos; at = dict.find(name, at + 1)) {
    const std::size_t end = at + name.size();
    // The result is the offset just past the name. A search for "/Length" passes over "/Length1",
    // because the 1 would continue the name.
    if (end >= dict.size() || !regular(dict[end])) return end;
  }
  return std::string_view::npos;
}

// Fields whose key is absent keep their defaults: no length, and Filter::none.
void readDictionary(std::string_view dict, StreamHead& head) {
  std::size_t i = key(dict, "/Length");
  if (i != std::string_view::npos) {
    while (i < dict.size() && white(dict[i])) ++i;
    std::uint64_t v = 0;
    std::size_t digits = 0;
    // Stopping at 18 digits keeps the value below 10^18, so it cannot overflow 64 bits.
    for (; i < dict.size() && digit(dict[i]) && digits < 18; ++i, ++digits) v = v * 10 + (dict[i] - '0');
    // "n 0 R" is a reference to the length, which counts as unknown.
    std::size_t j = i;
    while (j < dict.size() && white(dict[j])) ++j;
    // For "/Length 7 0 R", v is 7, a digit follows, and after it comes R, so the length stays
    // unset. For "/Length 3>>" no digit follows and the length is 3.
    bool reference = j < dict.size() && digit(dict[j]);
    if (reference) {
      while (j < dict.size() && digit(dict[j])) ++j;
      while (j < dict.size() && white(dict[j])) ++j;
      reference = j < dict.size() && dict[j] == 'R';
    }
    if (digits > 0 && !reference) head.length = v;
  }
  std::size_t f = key(dict, "/Filter");
  if (f == std::string_view::npos) return;
  while (f < dict.size() && white(dict[f])) ++f;
  const bool array = f < dict.size() && dict[f] == '[';
  if (array) ++f;
  while (f < dict.size() && white(dict[f])) ++f;
  // The search starts one past the slash, which is itself a delimiter and would end the name at
  // once.
  std::size_t end = f + 1;
  while (end < dict.size() && regular(dict[end])) ++end;
  const std::string_view name = dict.substr(f, end - f);
  std::size_t after = end;
  while (array && after < dict.size() && white(dict[after])) ++after;
  // "[/FlateDecode]" counts as a single filter. In "[/FlateDecode/DCTDecode]" a slash follows the
  // first name instead of the bracket, so the chain becomes Filter::other.
  const bool single = !array || (after < dict.size() && dict[after] == ']');
  head.filter = name == "/FlateDecode" && single ? StreamHead::Filter::flate : StreamHead::Filter::other;
}

// The stream's data in `text` (the whole file), inflated when deflated.
std::vector<std::uint8_t> streamData(std::string_view text, const StreamHead& head) {
  if (head.filter == StreamHead::Filter::other) unreadable();
  std::string_view data;
  if (head.length) {
    // Comparing with the bytes that remain avoids adding a huge length to the offset, which could
    // wrap around.
    if (*head.length > text.size() - head.data) damaged();
    data = text.substr(head.data, *head.length);
  } else {
    const std::size_t end = text.find("endstream", head.data);
    if (end == std::string_view::npos) damaged();
    std::size_t stop = end;
    // At most one line end is dropped before "endstream": "abc\r\n" gives "abc", while "abc\n\n"
    // keeps its first newline.
    if (stop > head.data && text[stop - 1] == '\n') --stop;
    if (stop > head.data && text[stop - 1] == '\r') --stop;
    data = text.substr(head.data, stop - head.data);
  }
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(data.data());
  if (head.filter == StreamHead::Filter::flate) {
    try {
      return inflateZlib({bytes, data.size()}, kMaxInflated);
    } catch (const Error&) {
      damaged();
    }
  }
  return {bytes, bytes + data.size()};
}

json parseManifest(const std::vector<std::uint8_t>& data) {
  // With exceptions off, broken JSON gives a discarded value, which is not an object, so the next
  // check rejects it along with valid JSON of another kind.
  json m = json::parse(data.begin(), data.end(), nullptr, false);
  if (!m.is_object()) damaged();
  return m;
}

// Returns a reference into the manifest, which must stay alive. A missing or non-array bank reads
// as no photos; the static array gives that case something lasting to refer to.
const json& bankOf(const json& manifest) {
  static const json none = json::array();
  auto it = manifest.find("bank");
  return it != manifest.end() && it->is_array() ? *it : none;
}

std::string photoName(const json& entry) {
  auto it = entry.is_object() ? entry.find("name") : entry.end();
  if (it != entry.end() && it->is_string()) return it->get<std::string>();
  return std::string();
}

// The photos through the cross-reference table; none at the first entry the
// table does not lead to.
std::optional<std::vector<std::vector<std::uint8_t>>> photosByOffset(const RangeSource& file, const json& bank) {
  // Mismatches below return nullopt instead of throwing, because scanning the whole file may still
  // find the photos.
  const auto xref = zineXref(file);
  if (!xref) return std::nullopt;
  std::vector<std::vector<std::uint8_t>> photos;
  for (const json& entry : bank) {
    auto o = entry.is_object() ? entry.find("o") : entry.end();
    if (o == entry.end() || !o->is_number_integer()) return std::nullopt;
    auto at = xref->find(o->get<long long>());
    if (at == xref->end() || at->second >= file.size) return std::nullopt;
    const std::vector<std::uint8_t> head = file.read(at->second, kObjectHead);
    const std::string_view s = asText(head);
    std::size_t i = 0;
    while (i < s.size() && white(s[i])) ++i;
    const std::string number = std::to_string(o->get<long long>());
    if (s.compare(i, number.size(), number) != 0) return std::nullopt;
    i += number.size();
    // If o is 1 but the offset leads to "12 0 obj", the number matches its first digit and this
    // comparison then fails on the 2.
    if (s.compare(i, 6, " 0 obj") != 0) return std::nullopt;
    i += 6;
    while (i < s.size() && white(s[i])) ++i;
    const std::vector<StreamHead> found = findStreams(s, "QuirefoldImage");
    // The dictionary must start right after "obj"; otherwise the stream could belong to a later
    // object within the same bytes.
    if (found.empty() || found[0].dict != i || !found[0].plain()) return std::nullopt;
    // findStreams gives offsets within the piece it was handed, so the object's own offset is
    // added.
    const std::uint64_t from = at->second + found[0].data;
    if (*found[0].length > file.size - from) return std::nullopt;
    std::vector<std::uint8_t> bytes = file.read(from, static_cast<std::size_t>(*found[0].length));
    if (bytes.size() != *found[0].length) return std::nullopt;
    photos.push_back(std::move(bytes));
  }
  return photos;
}

std::vector<std::vector<std::uint8_t>> photosByScanning(std::string_view whole, const json& bank) {
  const std::vector<StreamHead> found = findStreams(whole, "QuirefoldImage");
  std::vector<std::vector<std::uint8_t>> photos;
  for (std::size_t k = 0; k < bank.size(); ++k) {
    // Streams are paired with entries by position alone, so too few streams leaves the last
    // entries without one. Streams beyond the bank's size are ignored.
    if (k >= found.size()) throw Error(tx("photo") + " " + photoName(bank[k]) + " " + tx("is missing from the file"));
    photos.push_back(streamData(whole, found[k]));
  }
  return photos;
}

}  // namespace

std::vector<StreamHead> findStreams(std::string_view text, std::string_view type) {
  const std::string name = "/" + std::string(type);
  std::vector<StreamHead> out;
  for (std::size_t at = text.find(name); at != std::string_view::npos; at = text.find(name, at + 1)) {
    const std::size_t after = at + name.size();
    if (after < text.size() && regular(text[after])) continue;  // a longer name
    std::size_t b = at;
    while (b > 0 && blank(text[b - 1])) --b;
    // The b < 5 test comes first so that b - 5 cannot wrap below zero.
    if (b < 5 || text.compare(b - 5, 5, "/Type") != 0) continue;
    // The dictionary runs from the nearest "<<" before to the first ">"
    // after, which must close it; a ">" inside means a nested dictionary.
    std::size_t open = std::string_view::npos;
    // Stopping at k = 2 keeps k - 2 in range. In "<</Type/QuirefoldImage" the type name is at 7,
    // so k starts at 2 and finds the opening at 0.
    for (std::size_t k = b - 5; k >= 2; --k) {
      if (text[k - 1] == '>') break;
      if (text[k - 1] == '<' && text[k - 2] == '<') {
        open = k - 2;
        break;
      }
    }
    if (open == std::string_view::npos) continue;
    const std::size_t close = text.find('>', after);
    if (close == std::string_view::npos || close + 1 >= text.size() || text[close + 1] != '>') continue;
    std::size_t s = close + 2;
    while (s < text.size() && white(text[s])) ++s;
    // A nested dictionary after the type name passes the ">>" check with its own end, and is
    // turned away here because "stream" does not follow.
    if (text.compare(s, 6, "stream") != 0) continue;
    s += 6;
    // The data begins after CR LF or a lone LF; a lone CR is not accepted.
    if (text.compare(s, 2, "\r\n") == 0) s += 2;
    else if (s < text.size() && text[s] == '\n') s += 1;
    else continue;
    StreamHead head;
    head.dict = open;
    head.data = s;
    readDictionary(text.substr(open, close + 2 - open), head);
    out.push_back(head);
  }
  return out;
}

ZineContents zineRead(const RangeSource& file, bool full) {
  const std::vector<std::uint8_t> first = file.read(0, zineHeadBytes);
  if (first.size() < 4 || asText(first).substr(0, 4) != "%PDF") notQuirefold();

  ZineContents out;
  std::vector<std::uint8_t> whole;  // read only when the quick way fails
  bool quick = false;
  const std::vector<StreamHead> heads = findStreams(asText(first), "QuirefoldManifest");
  // A length running past the end of the file also goes to the full read, where streamData reports
  // the damage.
  if (!heads.empty() && heads[0].plain() && *heads[0].length <= file.size - heads[0].data) {
    const StreamHead& h = heads[0];
    const std::uint64_t end = h.data + *h.length;
    // Both ends are clamped to what was read. With data at 300 and length 6000, this copies bytes
    // 300 to 4095, and the next read fetches the 2204 bytes from 4096 on.
    std::vector<std::uint8_t> data(first.begin() + static_cast<std::ptrdiff_t>(std::min<std::uint64_t>(h.data, first.size())),
                                   first.begin() + static_cast<std::ptrdiff_t>(std::min<std::uint64_t>(end, first.size())));
    if (end > first.size()) {
      std::vector<std::uint8_t> rest = file.read(first.size(), static_cast<std::size_t>(end - first.size()));
      data.insert(data.end(), rest.begin(), rest.end());
    }
    // A source that returned fewer bytes than asked shows up here, before a truncated manifest is
    // parsed.
    if (data.size() != *h.length) damaged();
    out.manifest = parseManifest(data);
    quick = true;
  } else {
    whole = file.read(0, static_cast<std::size_t>(file.size));
    const std::vector<StreamHead> all = findStreams(asText(whole), "QuirefoldManifest");
    if (all.empty()) noData();
    out.manifest = parseManifest(streamData(asText(whole), all[0]));
  }
  if (!full) return out;

  const json& bank = bankOf(out.manifest);
  if (quick) {
    // The lookup yields all photos or none, so the scan below starts afresh and the two ways are
    // never mixed.
    if (auto photos = photosByOffset(file, bank)) {
      out.photos = std::move(*photos);
      return out;
    }
    whole = file.read(0, static_cast<std::size_t>(file.size));
  }
  out.photos = photosByScanning(asText(whole), bank);
  return out;
}

}  // namespace qf::output
