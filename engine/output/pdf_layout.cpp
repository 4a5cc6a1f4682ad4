/*
 * Assembles a PDF as alternating runs of its own text and bytes borrowed from the caller.
 * PdfLayout appends and counts, noting where each object starts; xrefAndTrailer turns those
 * offsets into the table, and finish hands everything over as a PdfDocument. Objects may come in
 * any order, but the table follows them and finish comes last.
 */
#include "engine/output/pdf_layout.h"

#include <cassert>
#include <cstdio>
#include <cstring>
#include <limits>

namespace qf::output {

namespace {
// Marks an object that has not been written yet; 0 would not do, as it is a possible offset.
constexpr std::size_t unset = std::numeric_limits<std::size_t>::max();
}

// Segments hold positions in text_, not pointers, so text_ may reallocate as it grows or move with
// the document.
void PdfDocument::forEachChunk(const std::function<void(std::span<const std::uint8_t>)>& f) const {
  const auto* text = reinterpret_cast<const std::uint8_t*>(text_.data());
  for (const Segment& s : segments_) {
    if (s.textEnd > s.textBegin) f({text + s.textBegin, s.textEnd - s.textBegin});
    if (!s.borrowed.empty()) f(s.borrowed);
  }
}

std::vector<std::uint8_t> PdfDocument::bytes() const {
  std::vector<std::uint8_t> out(size_);
  std::uint8_t* at = out.data();
  forEachChunk([&](std::span<const std::uint8_t> c) {
    std::memcpy(at, c.data(), c.size());
    at += c.size();
  });
  return out;
}

PdfLayout::PdfLayout(std::size_t count, std::size_t textReserve) {
  assert(count >= 1);
  // Object 0 has no stored offset, so object N sits at index N - 1.
  doc_.offsets_.assign(count - 1, unset);
  doc_.text_.reserve(textReserve);
}

void PdfLayout::put(std::string_view text) {
  doc_.text_ += text;
  at_ += text.size();
}

// Closes the pending text and attaches the bytes after it. Putting 10 bytes, borrowing 1000 and
// putting 5 leaves the slices 0 to 10 and 10 to 15, with at_ at 1015. The bytes must outlive the
// document.
void PdfLayout::borrow(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return;
  doc_.segments_.push_back({begin_, doc_.text_.size(), bytes});
  begin_ = doc_.text_.size();
  at_ += bytes.size();
}

void PdfLayout::startObject(std::size_t number) {
  assert(number >= 1 && number <= doc_.offsets_.size());
  doc_.offsets_[number - 1] = at_;
  put(std::to_string(number));
  put(" 0 obj\n");
}

void PdfLayout::object(std::size_t number, std::string_view dict) {
  startObject(number);
  put(dict);
  put("\nendobj\n");
}

// The length covers the data alone, not the line end before "endstream".
void PdfLayout::streamHead(std::size_t number, std::string_view entries, std::size_t length) {
  startObject(number);
  put("<<");
  put(entries);
  put("/Length ");
  put(std::to_string(length));
  put(">>\nstream\n");
}

void PdfLayout::stream(std::size_t number, std::string_view entries, std::span<const std::uint8_t> data) {
  streamHead(number, entries, data.size());
  borrow(data);
  put("\nendstream\nendobj\n");
}

void PdfLayout::stream(std::size_t number, std::string_view entries, std::string_view data) {
  streamHead(number, entries, data.size());
  put(data);
  put("\nendstream\nendobj\n");
}

void PdfLayout::xrefAndTrailer(std::string_view trailerEntries) {
  // Taken before the table is appended, since startxref must point at the word "xref".
  const std::size_t xref = at_;
  const std::string count = std::to_string(doc_.offsets_.size() + 1);
  std::string table = "xref\n0 " + count + "\n0000000000 65535 f \n";
  table.reserve(table.size() + 20 * doc_.offsets_.size());
  for (std::size_t offset : doc_.offsets_) {
    assert(offset != unset);
    char entry[32];
    // Each entry is 20 bytes, including the space before the line end: the format wants a fixed
    // width so that readers can jump to an entry.
    std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
    table += entry;
  }
  put(table);
  put("trailer\n<</Size " + count);
  put(trailerEntries);
  put(">>\nstartxref\n" + std::to_string(xref) + "\n%%EOF");
}

// Text after the last borrowed run has no segment yet and would otherwise be lost. The document is
// moved out, so the layout is finished with.
PdfDocument PdfLayout::finish() {
  if (doc_.text_.size() > begin_) doc_.segments_.push_back({begin_, doc_.text_.size(), {}});
  begin_ = doc_.text_.size();
  doc_.size_ = at_;
  return std::move(doc_);
}

}  // namespace qf::output
