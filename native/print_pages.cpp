/*
 * Opens a PDF from memory with poppler and draws its pages onto a Cairo context, fetching the page
 * anew for each call. Writing to a descriptor replays the pages in order onto a Cairo PDF surface,
 * whose output arrives in a callback. The callback and the writer share a record of the descriptor
 * and the first write error.
 */
#include "native/print_pages.h"

#include <cairo-pdf.h>
#include <poppler.h>

#include <cerrno>

#include "engine/error.h"
#include "native/files/replace_file.h"

namespace qf::native {
namespace {

// Holds one page reference for the length of a call. When there is no such page the constructor
// throws, so the destructor never sees a null page.
struct PageRef {
  PopplerPage* page;
  explicit PageRef(PopplerDocument* d, int i) : page(poppler_document_get_page(d, i)) {
    if (!page) throw Error("could not read the PDF");
  }
  ~PageRef() { g_object_unref(page); }
  PageRef(const PageRef&) = delete;
  PageRef& operator=(const PageRef&) = delete;
};

struct Sink {
  int fd;
  int error = 0;
};

cairo_status_t writeChunk(void* closure, const unsigned char* data, unsigned int length) {
  auto* sink = static_cast<Sink*>(closure);
  // Nothing more is written after a failure, which keeps the first error.
  if (!sink->error) sink->error = files::writeAll(sink->fd, data, length);
  return sink->error ? CAIRO_STATUS_WRITE_ERROR : CAIRO_STATUS_SUCCESS;
}

}  // namespace

PrintPages::PrintPages(std::span<const std::uint8_t> pdf) {
  GBytes* bytes = g_bytes_new(pdf.data(), pdf.size());
  GError* error = nullptr;
  document_ = poppler_document_new_from_bytes(bytes, nullptr, &error);
  g_bytes_unref(bytes);
  if (error) g_error_free(error);
  if (!document_ || poppler_document_get_n_pages(document_) < 1) {
    // A constructor that throws gets no destructor call, so the document is released here.
    if (document_) g_object_unref(document_);
    throw Error("could not read the PDF");
  }
}

PrintPages::~PrintPages() { g_object_unref(document_); }

int PrintPages::count() const { return poppler_document_get_n_pages(document_); }

double PrintPages::width(int i) const {
  PageRef p(document_, i);
  double w = 0, h = 0;
  poppler_page_get_size(p.page, &w, &h);
  return w;
}

double PrintPages::height(int i) const {
  PageRef p(document_, i);
  double w = 0, h = 0;
  poppler_page_get_size(p.page, &w, &h);
  return h;
}

void PrintPages::draw(cairo_t* cr, int i) const {
  PageRef p(document_, i);
  // The printing variant leaves out what only a screen shows (annotations'
  // hover states) and keeps the pictures' own JPEG data where the surface can.
  poppler_page_render_for_printing(p.page, cr);
}

int writePrinted(const PrintPages& pages, int fd) {
  Sink sink{fd};
  // Page 0 exists, since the constructor refuses a document without pages. The loop then sets the
  // size for each page.
  cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(writeChunk, &sink, pages.width(0), pages.height(0));
  for (int i = 0; i < pages.count(); ++i) {
    cairo_pdf_surface_set_size(surface, pages.width(i), pages.height(i));
    cairo_t* cr = cairo_create(surface);
    pages.draw(cr, i);
    cairo_destroy(cr);
    cairo_surface_show_page(surface);
  }
  // Finishing still writes output, so both errors are final only after it.
  cairo_surface_finish(surface);
  const cairo_status_t status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  if (sink.error) return sink.error;
  return status == CAIRO_STATUS_SUCCESS ? 0 : EIO;
}

}  // namespace qf::native
