/*
 * Writes a PDF in which each page is one JPEG stretched over the whole page. The public entry
 * points all turn their input into PageViews and meet in pdfDocument, which checks every page
 * before laying out the file through PdfLayout. Object numbers are fixed in advance: 1 is the
 * catalog, 2 the page tree, and each page takes three more from 3 on. The pictures are borrowed,
 * so a PdfDocument needs them alive until its bytes have been taken.
 */
#include "engine/output/pdf_writer.h"

#include <cmath>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/error.h"
#include "engine/model/json_read.h"
#include "engine/output/pdf_number.h"

namespace qf::output {

// 72 points and 25.4 mm both make an inch: 210 mm gives about 595.28 points.
double mmToPt(double mm) { return mm * 72 / 25.4; }

namespace {
std::string integer(std::size_t v) { return std::to_string(v); }
}  // namespace

// i counts from 0, the message from 1. The finite test is needed because NaN passes a plain "<= 0"
// check, and it also keeps NaN out of pdfDocument's number map.
void checkPage(const PageView& page, std::size_t i) {
  const std::string which = "page " + integer(i + 1);
  if (page.w <= 0 || page.h <= 0) throw Error(which + " has no picture size");
  if (!std::isfinite(page.pageW) || !std::isfinite(page.pageH) || page.pageW <= 0 || page.pageH <= 0)
    throw Error(which + " has no page size");
  // DCTDecode shows only JPEG data; anything else would make a page no reader can draw.
  if (page.jpeg.size() < 4 || page.jpeg[0] != 0xFF || page.jpeg[1] != 0xD8)
    throw Error(which + " is not a JPEG picture");
}

// Page objects lie three apart, so a first page of 5 with n = 2 gives "5 0 R 8 0 R".
std::string pageTree(std::size_t firstPage, std::size_t n) {
  std::string kids;
  for (std::size_t i = 0; i < n; ++i) {
    if (i) kids += ' ';
    kids += integer(firstPage + 3 * i) + " 0 R";
  }
  return "<</Type/Pages/Count " + integer(n) + "/Kids[" + kids + "]>>";
}

// Uses the numbers first (picture), first + 1 (drawing commands) and first + 2 (page); pageTree
// relies on that order. w and h arrive as text so that the page box and the drawing matrix carry
// identical digits.
void writePicturePage(PdfLayout& out, std::size_t first, const PageView& page, const std::string& w,
                      const std::string& h) {
  out.stream(first, "/Type/XObject/Subtype/Image/Width " + integer(static_cast<std::size_t>(page.w)) + "/Height " +
                        integer(static_cast<std::size_t>(page.h)) +
                        "/ColorSpace/DeviceRGB/BitsPerComponent 8/Filter/DCTDecode",
             page.jpeg);
  // A PDF image fills a unit square, so this matrix scales it to w by h points from the lower left
  // corner.
  const std::string draw = "q " + w + " 0 0 " + h + " 0 0 cm /I Do Q";
  out.stream(first + 1, "", std::string_view(draw));
  out.object(first + 2, "<</Type/Page/Parent 2 0 R/MediaBox[0 0 " + w + " " + h + "]/Resources<</XObject<</I " +
                            integer(first) + " 0 R>>>>/Contents " + integer(first + 1) + " 0 R>>");
}

PdfDocument pdfDocument(std::span<const PageView> pages) {
  for (std::size_t i = 0; i < pages.size(); ++i) checkPage(pages[i], i);

  const std::size_t n = pages.size();
  // The count includes the free object 0, so two pages make 3 + 6 = 9.
  PdfLayout out(3 + 3 * n, 400 + 300 * n);
  // Most pages share one paper size; its numbers are worked out once.
  std::map<double, std::string> numbers;
  // Returns a reference into the map. Map entries stay put when others are added, so the width's
  // text survives looking up the height.
  const auto number = [&](double v) -> const std::string& {
    auto it = numbers.find(v);
    if (it == numbers.end()) it = numbers.emplace(v, pdfNumber(v)).first;
    return it->second;
  };

  out.put("%PDF-1.4\n");
  out.object(1, "<</Type/Catalog/Pages 2 0 R>>");
  out.object(2, pageTree(5, n));
  for (std::size_t i = 0; i < n; ++i)
    writePicturePage(out, 3 + 3 * i, pages[i], number(pages[i].pageW), number(pages[i].pageH));
  out.xrefAndTrailer("/Root 1 0 R");
  return out.finish();
}

// The views are local, but they refer to the JPEG data in pages, which is what the returned
// document borrows.
PdfDocument pdfDocument(std::span<const PageImage> pages) {
  std::vector<PageView> views;
  views.reserve(pages.size());
  for (const PageImage& p : pages) views.push_back({p.jpeg, p.w, p.h, p.pageW, p.pageH});
  return pdfDocument(views);
}

std::vector<std::uint8_t> pdfBytes(std::span<const PageImage> pages) { return pdfDocument(pages).bytes(); }

// joined holds the pictures back to back in page order, and each page's "n" is its byte count.
// Sizes 300 and 500 take bytes 0 to 299 and 300 to 799, and joined must then be exactly 800 long.
// The result is a full copy, independent of joined.
std::vector<std::uint8_t> pdfFromJoined(const std::string& pagesJson, std::span<const std::uint8_t> joined) {
  nlohmann::json meta;
  try {
    meta = model::readJson(pagesJson);
  } catch (const Error&) {
    throw Error("the page list is not readable");
  }
  if (!meta.is_object() || !meta.contains("pages") || !meta["pages"].is_array())
    throw Error("the page list is not readable");
  std::vector<PageView> views;
  std::size_t at = 0;
  for (const nlohmann::json& p : meta["pages"]) {
    const auto num = [&](const char* key) {
      if (!p.is_object() || !p.contains(key) || !p[key].is_number()) throw Error("a page has no " + std::string(key));
      return p[key].get<double>();
    };
    const double n = num("n");
    // Compared as a double before the cast, so a negative or huge count never becomes a size. at
    // never exceeds the joined size, so the subtraction cannot wrap.
    if (!(n >= 0) || n > static_cast<double>(joined.size() - at))
      throw Error("the pictures are shorter than the page list says");
    const auto size = static_cast<std::size_t>(n);
    const auto pixels = [&](const char* key) {
      const double v = num(key);
      // The range keeps the cast to int valid; a fraction is cut off.
      if (!(v >= 1 && v <= 1e6)) throw Error("a page has no picture size");
      return static_cast<int>(v);
    };
    views.push_back({joined.subspan(at, size), pixels("w"), pixels("h"), num("pw"), num("ph")});
    at += size;
  }
  if (at != joined.size()) throw Error("the pictures are longer than the page list says");
  return pdfDocument(views).bytes();
}

}  // namespace qf::output
