#pragma once
// The export PDF: PDF 1.4, one page per record, each page one full-page JPEG
// picture at the page's own size in points (so portrait and landscape pages
// mix). The layout is fixed to the byte: objects in number order (catalogue,
// page tree, then image, content and page for each record), a classic
// cross-reference table and a trailer without an information dictionary.
//
// The JPEGs are never copied while the file is laid out: the document is a
// list of chunks, text written here and the records' own bytes, with offsets
// counted as the chunks are appended.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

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

class PdfDocument {
 public:
  // A slice of the document's own text, then optionally one borrowed picture.
  struct Segment {
    std::size_t textBegin = 0, textEnd = 0;
    std::span<const std::uint8_t> jpeg;
  };

  std::size_t size() const { return size_; }
  // The chunks in file order; borrowed JPEG bytes stay valid while the
  // records handed to pdfDocument() do.
  void forEachChunk(const std::function<void(std::span<const std::uint8_t>)>& f) const;
  // The whole file in one buffer.
  std::vector<std::uint8_t> bytes() const;
  // Byte offset of each object from 1 on, as the cross-reference table lists them.
  const std::vector<std::size_t>& offsets() const { return offsets_; }

 private:
  friend PdfDocument pdfDocument(std::span<const PageView> pages);
  std::string text_;
  std::vector<Segment> segments_;
  std::vector<std::size_t> offsets_;
  std::size_t size_ = 0;
};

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
