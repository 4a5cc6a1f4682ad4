/*
 * Lays out a project file as a PDF in which the JSON manifest, the photos' bytes and the preview
 * pages are numbered objects. The caller passes the result of zineManifest to zineDocument; both
 * count photos from object 6, so the manifest's numbers hold only if the photos come in the order
 * of its bank. zineDocument checks the pages, writes the objects in file order and ends with the
 * cross-reference table. The date and text helpers supply strings for its dictionaries.
 */
#include "engine/output/zine_blob.h"

#include <cstdio>

#include "engine/model/manifest.h"
#include "engine/output/pdf_number.h"

namespace qf::output {

using nlohmann::json;

json zineManifest(const model::Zine& zine, long long now, const std::string& th, const std::string& tc) {
  json m = model::manifestJson(zine, now);
  m.erase("source");
  json& bank = m["bank"];
  for (std::size_t i = 0; i < bank.size(); ++i) {
    bank[i].erase("f");
    // The third photo, index 2, gets 8, the number zineDocument gives its stream.
    bank[i]["o"] = zineFirstPhoto + static_cast<long long>(i);
  }
  m["th"] = th;
  m["tc"] = tc;
  m["info"] = model::summaryJson(zine);
  return m;
}

std::string pdfDate(long long ms) {
  // Days since 1970 to a civil date (Howard Hinnant's algorithm), floored so
  // that times before 1970 still give their own day.
  long long secs = ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
  // Adding the divisor less one before dividing rounds negative times down: -1 ms becomes second
  // -1 and day -1, which leaves 86399 seconds, or 23:59:59 on 31 December 1969.
  long long days = secs >= 0 ? secs / 86400 : -((-secs + 86399) / 86400);
  long long rest = secs - days * 86400;
  // Days are now counted from a 1 March, which puts the leap day at the end of the counted year.
  // Day 0 gives 719468, era 4, year 369 of the era and day 306 of that year: 1 January 1970.
  long long z = days + 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const long long doe = z - era * 146097;
  const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long long mp = (5 * doy + 2) / 153;
  const long long d = doy - (153 * mp + 2) / 5 + 1;
  const long long m = mp < 10 ? mp + 3 : mp - 9;
  // January and February close the counted year, so they belong to the next calendar year.
  const long long y = yoe + era * 400 + (m <= 2 ? 1 : 0);
  char out[96];
  std::snprintf(out, sizeof out, "D:%04lld%02lld%02lld%02lld%02lld%02lldZ", y, m, d, rest / 3600, rest / 60 % 60,
                rest % 60);
  return out;
}

namespace {

// The next code point of UTF-8 text, U+FFFD for a byte that starts none.
char32_t nextCodePoint(std::string_view s, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char b = byte(i);
  int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
  // A sequence cut off by the end of the text uses up one byte, so the index still advances and
  // the caller's loop ends.
  if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size()) {
    ++i;
    return 0xFFFD;
  }
  char32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
  for (int k = 1; k <= extra; ++k) {
    if ((byte(i + static_cast<std::size_t>(k)) & 0xC0) != 0x80) {
      // Only the lead byte is skipped. The byte that broke the sequence is read again as a
      // possible start, so C3 followed by "a" gives U+FFFD and then "a".
      ++i;
      return 0xFFFD;
    }
    c = (c << 6) | (byte(i + static_cast<std::size_t>(k)) & 0x3F);
  }
  static constexpr char32_t least[] = {0, 0x80, 0x800, 0x10000};
  i += static_cast<std::size_t>(extra) + 1;
  // Overlong forms, surrogates and values past U+10FFFF are well formed in their bits, so the
  // whole sequence becomes one U+FFFD: C0 80 decodes to 0, below the least value 0x80 for two
  // bytes.
  if (c < least[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0xFFFD;
  return c;
}

}  // namespace

std::string pdfTextString(std::string_view utf8) {
  std::string out = "<FEFF";
  const auto unit = [&](unsigned u) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "%04x", u);
    out += hex;
  };
  for (std::size_t i = 0; i < utf8.size();) {
    const char32_t c = nextCodePoint(utf8, i);
    if (c > 0xFFFF) {
      // U+1F600 less 0x10000 is F600; its upper bits give D83D and its lower ten give DE00.
      unit(0xD800 + ((c - 0x10000) >> 10));
      unit(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      unit(c);
    }
  }
  return out + ">";
}

PdfDocument zineDocument(const json& manifest, std::string_view name, long long now,
                         std::span<const std::span<const std::uint8_t>> photos, std::span<const PageView> pages) {
  // Runs before the layout is begun, so a page that cannot be drawn throws with nothing written.
  for (std::size_t i = 0; i < pages.size(); ++i) checkPage(pages[i], i);
  const std::size_t p = photos.size(), n = pages.size();
  const std::size_t firstPage = 6 + p;
  // The count includes the unused object 0: five photos and four pages make 6 + 5 + 12 = 23
  // numbers, 0 to 22.
  PdfLayout out(6 + p + 3 * n, 1000 + 300 * n + 20 * p);
  const std::string date = "(" + pdfDate(now) + ")";

  out.put("%PDF-1.7\n");
  out.put("%\xE2\xE3\xCF\xD3\n");
  out.put("% Quirefold project. Open it in Quirefold to keep editing; any PDF viewer shows a preview.\n");
  // Invalid UTF-8 in a string is replaced; with the default handler, dump would throw.
  const std::string text = manifest.dump(-1, ' ', false, json::error_handler_t::replace);
  out.stream(4, "/Type/QuirefoldManifest/Subtype/JSON", std::string_view(text));
  out.object(1, "<</Type/Catalog/Pages 2 0 R/PieceInfo<</Quirefold<</LastModified " + date +
                    "/Private 3 0 R>>>>>>");
  // Each side takes three numbers and its page object is the third, hence the 2.
  out.object(2, pageTree(firstPage + 2, n));
  std::string images;
  for (std::size_t i = 0; i < p; ++i) {
    if (i) images += ' ';
    images += std::to_string(6 + i) + " 0 R";
  }
  out.object(3, "<</Type/QuirefoldData/Version 3/Manifest 4 0 R/Images[" + images + "]>>");
  out.object(5, "<</Title " + pdfTextString(name) + "/Creator (Quirefold)/Producer (Quirefold)/CreationDate " + date +
                    "/ModDate " + date + ">>");
  for (std::size_t i = 0; i < p; ++i) out.stream(6 + i, "/Type/QuirefoldImage", photos[i]);
  for (std::size_t i = 0; i < n; ++i)
    writePicturePage(out, firstPage + 3 * i, pages[i], pdfFixed(pages[i].pageW, 3), pdfFixed(pages[i].pageH, 3));
  out.xrefAndTrailer("/Root 1 0 R/Info 5 0 R");
  out.put("\n");
  return out.finish();
}

}  // namespace qf::output
