#pragma once
// A PDF file as it is laid out: a list of chunks, text written by the layout
// and bytes borrowed from the caller (pictures, photos), with every object's
// offset counted as the chunks are appended, so large pictures are never
// copied while a file is assembled. Both the export PDF and the project file
// are written through it, with one way of writing objects, streams and the
// cross-reference table.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qf::output {

class PdfDocument {
 public:
  // A slice of the document's own text, then optionally one borrowed run.
  struct Segment {
    std::size_t textBegin = 0, textEnd = 0;
    std::span<const std::uint8_t> borrowed;
  };

  std::size_t size() const { return size_; }
  // The chunks in file order; borrowed bytes stay valid while the caller's do.
  void forEachChunk(const std::function<void(std::span<const std::uint8_t>)>& f) const;
  // The whole file in one buffer.
  std::vector<std::uint8_t> bytes() const;
  // Byte offset of each object from 1 on, by object number (not file order).
  const std::vector<std::size_t>& offsets() const { return offsets_; }

 private:
  friend class PdfLayout;
  std::string text_;
  std::vector<Segment> segments_;
  std::vector<std::size_t> offsets_;
  std::size_t size_ = 0;
};

class PdfLayout {
 public:
  // A file of `count` objects, numbered 0 (the free head) to count − 1; the
  // objects may be written in any order.
  explicit PdfLayout(std::size_t count, std::size_t textReserve = 0);

  void put(std::string_view text);
  void borrow(std::span<const std::uint8_t> bytes);
  std::size_t at() const { return at_; }

  // "N 0 obj", LF, the dictionary, LF, "endobj", LF.
  void object(std::size_t number, std::string_view dict);
  // A stream whose dictionary is "<<" entries "/Length n>>", the data borrowed
  // (or, for text, copied) between "stream" LF and LF "endstream".
  void stream(std::size_t number, std::string_view entries, std::span<const std::uint8_t> data);
  void stream(std::size_t number, std::string_view entries, std::string_view data);

  // The classic cross-reference table, then "trailer", LF, "<</Size n"
  // entries ">>", LF, "startxref", LF, the table's offset, LF and "%%EOF"
  // (no line end). Every object must have been written.
  void xrefAndTrailer(std::string_view trailerEntries);

  PdfDocument finish();

 private:
  void startObject(std::size_t number);
  void streamHead(std::size_t number, std::string_view entries, std::size_t length);
  PdfDocument doc_;
  std::size_t begin_ = 0;  // first text byte not yet in a segment
  std::size_t at_ = 0;
};

}  // namespace qf::output
