#pragma once
// The pages of an export PDF as a printer gets them: drawn with poppler-glib
// onto whatever Cairo surface the printing gives, at 100 % (one PDF point is
// one point on paper). The print dialog and `quirefold print` both draw
// through here, so the window and the command line print the same pages.
#include <cairo.h>

#include <cstdint>
#include <span>
#include <string>

typedef struct _PopplerDocument PopplerDocument;

namespace qf::native {

class PrintPages {
 public:
  // Throws qf::Error("could not read the PDF") for bytes poppler cannot open
  // or that hold no page. The bytes are copied.
  explicit PrintPages(std::span<const std::uint8_t> pdf);
  ~PrintPages();
  PrintPages(const PrintPages&) = delete;
  PrintPages& operator=(const PrintPages&) = delete;

  int count() const;
  // Page `i`'s size in points.
  double width(int i) const;
  double height(int i) const;
  // Draws page `i` at the context's origin, one unit per point.
  void draw(cairo_t* cr, int i) const;

 private:
  PopplerDocument* document_ = nullptr;
};

// Writes every page, drawn as above, into a new PDF on `fd` (the file a
// printer would be sent). Answers 0, or the errno of a failed write.
int writePrinted(const PrintPages& pages, int fd);

}  // namespace qf::native
