#pragma once
// The export PDF: PDF 1.4, one page per record, each page one full-page JPEG
// picture at the page's own size in points (so portrait and landscape pages
// mix). The layout is fixed to the byte: objects in number order (catalogue,
// page tree, then image, content and page for each record), a classic
// cross-reference table and a trailer without an information dictionary.
// The JPEGs are borrowed, never copied, while the file is laid out.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/output/pdf_layout.h"

namespace qf::output {

// One PDF page: the encoded picture and its size.
struct PageImage {
  std::vector<std::uint8_t> jpeg;  // a three-component 8-bit baseline JPEG
  int w = 0, h = 0;                // the picture's size in pixels
  double pageW = 0, pageH = 0;     // the page's size in points
};

// The same record over bytes held elsewhere (the page hands its JPEGs over
// in one joined buffer).
struct PageView {
  std::span<const std::uint8_t> jpeg;
  int w = 0, h = 0;
  double pageW = 0, pageH = 0;
};

// Points for millimetres: mm × 72 / 25.4, in that order, so that the
// numbers match to the last bit wherever the page size is computed.
double mmToPt(double mm);

// Refuses (qf::Error) a page that no reader could draw: no size, no
// picture, or bytes that are not a JPEG. `i` counts pages from 0.
void checkPage(const PageView& page, std::size_t i);

// The page tree's dictionary for n picture pages whose page objects are
// firstPage, firstPage + 3, …
std::string pageTree(std::size_t firstPage, std::size_t n);

// One picture page as three objects: the picture as object `first`, the
// content drawing it over the whole page as first + 1, and the page (a child
// of object 2) as first + 2; `w` and `h` are the page size as written.
void writePicturePage(PdfLayout& out, std::size_t first, const PageView& page, const std::string& w,
                      const std::string& h);

// Lays out the document. Throws qf::Error when a record has no size, no
// picture, or bytes that are not a JPEG.
PdfDocument pdfDocument(std::span<const PageView> pages);
PdfDocument pdfDocument(std::span<const PageImage> pages);
// The same, joined into one buffer.
std::vector<std::uint8_t> pdfBytes(std::span<const PageImage> pages);

// The document from pages described in JSON, {"pages": [{"w", "h", "pw",
// "ph", "n"}]} (pixel size, page size in points, JPEG byte count), whose
// JPEGs follow one another in `joined`. Throws qf::Error when the counts do
// not add up to the buffer.
std::vector<std::uint8_t> pdfFromJoined(const std::string& pagesJson, std::span<const std::uint8_t> joined);

}  // namespace qf::output
