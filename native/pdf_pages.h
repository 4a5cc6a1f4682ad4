#pragma once
// The pages of a PDF drawn as pictures with poppler-glib and Cairo: each on
// white, at a resolution that keeps even large pages to a bounded raster.
#include <cstdint>
#include <span>

#include "engine/pictures/picture_limit.h"
#include "native/png.h"

typedef struct _PopplerDocument PopplerDocument;

namespace qf::native {

class PdfDocument {
 public:
  // Throws qf::Error with poppler's reason when the bytes are no PDF it can
  // open (a password-protected one included), or "no page found in file".
  // The bytes are copied.
  explicit PdfDocument(std::span<const std::uint8_t> bytes);
  ~PdfDocument();
  PdfDocument(const PdfDocument&) = delete;
  PdfDocument& operator=(const PdfDocument&) = delete;

  int pages() const;
  // Page `index` (from 0), turned as the page's /Rotate says, on white, at
  // `dpi` (the default export resolution when not above zero) and never
  // longer than the longest side a PDF page is drawn at. Throws qf::Error,
  // also before drawing when the raster would be over `maxMegapixels`.
  Surface page(int index, double dpi, double maxMegapixels = pictures::defaultMaxMegapixels) const;

 private:
  PopplerDocument* document_ = nullptr;
};

}  // namespace qf::native
