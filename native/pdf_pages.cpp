/*
 * Opens a PDF held in memory with poppler and draws single pages onto white Cairo surfaces.
 * Construction either yields a document with at least one page or throws. Drawing a page measures
 * it, checks the raster against the limit before allocating it, then renders. Poppler's objects
 * are plain C references, so the paths that throw release them by hand first.
 */
#include "native/pdf_pages.h"

#include <poppler.h>

#include <string>

#include "engine/error.h"
#include "engine/pictures/conversions.h"

namespace qf::native {

PdfDocument::PdfDocument(std::span<const std::uint8_t> bytes) {
  GBytes* data = g_bytes_new(bytes.data(), bytes.size());
  GError* error = nullptr;
  document_ = poppler_document_new_from_bytes(data, nullptr, &error);
  g_bytes_unref(data);  // the document holds its own reference
  if (!document_) {
    std::string reason = error && error->message && *error->message ? error->message : "not a PDF file";
    if (error) g_error_free(error);
    throw Error(reason);
  }
  // poppler mends what it can, and a cut-off file may come out with no page.
  if (poppler_document_get_n_pages(document_) <= 0) {
    // The destructor does not run when a constructor throws, so the document is released here.
    g_object_unref(document_);
    throw Error("no page found in file");
  }
}

PdfDocument::~PdfDocument() { g_object_unref(document_); }

int PdfDocument::pages() const { return poppler_document_get_n_pages(document_); }

Surface PdfDocument::page(int index, double dpi, double maxMegapixels) const {
  PopplerPage* page = poppler_document_get_page(document_, index);
  if (!page) throw Error("cannot read page " + std::to_string(index + 1));
  // The size with the page's /Rotate already applied, as it is drawn.
  double w = 0, h = 0;
  poppler_page_get_size(page, &w, &h);
  const pictures::PdfRaster raster = pictures::pdfRaster(w, h, dpi);
  if (raster.w <= 0 || raster.h <= 0) {
    g_object_unref(page);
    throw Error("page " + std::to_string(index + 1) + " has no size");
  }
  Surface out;
  try {
    pictures::checkPictureSize(static_cast<std::uint64_t>(raster.w), static_cast<std::uint64_t>(raster.h),
                               maxMegapixels);
    out = makeSurface(raster.w, raster.h);
  } catch (...) {
    g_object_unref(page);
    throw;
  }
  cairo_t* cr = cairo_create(out.get());
  // White goes down before the scale is set, so it fills the whole raster whatever the page leaves
  // unpainted.
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  // Poppler draws in points; the scale turns them into pixels.
  cairo_scale(cr, raster.scale, raster.scale);
  poppler_page_render(page, cr);
  // A Cairo context keeps its first error, so one check after rendering covers all the drawing,
  // but it must be read before the context is destroyed.
  const cairo_status_t status = cairo_status(cr);
  cairo_destroy(cr);
  g_object_unref(page);
  if (status != CAIRO_STATUS_SUCCESS) throw Error(cairo_status_to_string(status));
  cairo_surface_flush(out.get());
  return out;
}

}  // namespace qf::native
