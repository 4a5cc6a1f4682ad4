#include "engine/output/pdf_writer.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/error.h"
#include "engine/model/json_read.h"
#include "engine/output/pdf_number.h"

namespace qf::output {

double mmToPt(double mm) { return mm * 72 / 25.4; }

void PdfDocument::forEachChunk(const std::function<void(std::span<const std::uint8_t>)>& f) const {
  const auto* text = reinterpret_cast<const std::uint8_t*>(text_.data());
  for (const Segment& s : segments_) {
    if (s.textEnd > s.textBegin) f({text + s.textBegin, s.textEnd - s.textBegin});
    if (!s.jpeg.empty()) f(s.jpeg);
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

namespace {

std::string integer(std::size_t v) { return std::to_string(v); }

// Appends text and borrowed pictures while counting the offset of every byte.
class Layout {
 public:
  Layout(std::string& text, std::vector<PdfDocument::Segment>& segments, std::vector<std::size_t>& offsets)
      : text_(text), segments_(segments), offsets_(offsets) {}

  void put(const std::string& s) {
    text_ += s;
    at_ += s.size();
  }
  void picture(std::span<const std::uint8_t> jpeg) {
    segments_.push_back({begin_, text_.size(), jpeg});
    begin_ = text_.size();
    at_ += jpeg.size();
  }
  std::size_t at() const { return at_; }

  void object(std::size_t number, const std::string& dict) {
    offsets_.push_back(at_);
    put(integer(number) + " 0 obj\n" + dict + "\nendobj\n");
  }
  void streamHead(std::size_t number, const std::string& dict) {
    offsets_.push_back(at_);
    put(integer(number) + " 0 obj\n" + dict + "\nstream\n");
  }
  void streamTail() { put("\nendstream\nendobj\n"); }

  void finish() {
    if (text_.size() > begin_) segments_.push_back({begin_, text_.size(), {}});
  }

 private:
  std::string& text_;
  std::vector<PdfDocument::Segment>& segments_;
  std::vector<std::size_t>& offsets_;
  std::size_t begin_ = 0;
  std::size_t at_ = 0;
};

void check(const PageView& page, std::size_t i) {
  const std::string which = "page " + integer(i + 1);
  if (page.w <= 0 || page.h <= 0) throw Error(which + " has no picture size");
  if (!std::isfinite(page.pageW) || !std::isfinite(page.pageH) || page.pageW <= 0 || page.pageH <= 0)
    throw Error(which + " has no page size");
  // DCTDecode shows only JPEG data; anything else would make a page no reader can draw.
  if (page.jpeg.size() < 4 || page.jpeg[0] != 0xFF || page.jpeg[1] != 0xD8)
    throw Error(which + " is not a JPEG picture");
}

}  // namespace

PdfDocument pdfDocument(std::span<const PageView> pages) {
  for (std::size_t i = 0; i < pages.size(); ++i) check(pages[i], i);

  PdfDocument doc;
  const std::size_t n = pages.size();
  const std::size_t count = 3 + 3 * n;
  doc.text_.reserve(400 + 300 * n);
  doc.offsets_.reserve(count - 1);
  Layout out(doc.text_, doc.segments_, doc.offsets_);
  // Most pages share one paper size; its numbers are worked out once.
  std::map<double, std::string> numbers;
  const auto number = [&](double v) -> const std::string& {
    auto it = numbers.find(v);
    if (it == numbers.end()) it = numbers.emplace(v, pdfNumber(v)).first;
    return it->second;
  };

  out.put("%PDF-1.4\n");
  out.object(1, "<</Type/Catalog/Pages 2 0 R>>");
  std::string kids;
  for (std::size_t i = 0; i < n; ++i) {
    if (i) kids += ' ';
    kids += integer(5 + 3 * i) + " 0 R";
  }
  out.object(2, "<</Type/Pages/Count " + integer(n) + "/Kids[" + kids + "]>>");

  for (std::size_t i = 0; i < n; ++i) {
    const PageView& page = pages[i];
    const std::size_t image = 3 + 3 * i, content = 4 + 3 * i, pageObject = 5 + 3 * i;
    out.streamHead(image, "<</Type/XObject/Subtype/Image/Width " + integer(static_cast<std::size_t>(page.w)) +
                              "/Height " + integer(static_cast<std::size_t>(page.h)) +
                              "/ColorSpace/DeviceRGB/BitsPerComponent 8/Filter/DCTDecode/Length " +
                              integer(page.jpeg.size()) + ">>");
    out.picture(page.jpeg);
    out.streamTail();

    const std::string w = number(page.pageW), h = number(page.pageH);
    const std::string draw = "q " + w + " 0 0 " + h + " 0 0 cm /I Do Q";
    out.streamHead(content, "<</Length " + integer(draw.size()) + ">>");
    out.put(draw);
    out.streamTail();

    out.object(pageObject, "<</Type/Page/Parent 2 0 R/MediaBox[0 0 " + w + " " + h + "]/Resources<</XObject<</I " +
                               integer(image) + " 0 R>>>>/Contents " + integer(content) + " 0 R>>");
  }

  const std::size_t xref = out.at();
  std::string table = "xref\n0 " + integer(count) + "\n0000000000 65535 f \n";
  for (std::size_t offset : doc.offsets_) {
    char entry[32];
    std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
    table += entry;
  }
  out.put(table);
  out.put("trailer\n<</Size " + integer(count) + "/Root 1 0 R>>\nstartxref\n" + integer(xref) + "\n%%EOF");
  out.finish();

  doc.size_ = out.at();
  return doc;
}

PdfDocument pdfDocument(std::span<const PageImage> pages) {
  std::vector<PageView> views;
  views.reserve(pages.size());
  for (const PageImage& p : pages) views.push_back({p.jpeg, p.w, p.h, p.pageW, p.pageH});
  return pdfDocument(views);
}

std::vector<std::uint8_t> pdfBytes(std::span<const PageImage> pages) { return pdfDocument(pages).bytes(); }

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
    if (!(n >= 0) || n > static_cast<double>(joined.size() - at))
      throw Error("the pictures are shorter than the page list says");
    const auto size = static_cast<std::size_t>(n);
    const auto pixels = [&](const char* key) {
      const double v = num(key);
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
