/*
 * Works out names, page counts, wording and raster sizes for files that become several photos. The
 * count must be settled first, for a PDF with pdfPagesTaken, because the naming and progress
 * functions use it to decide whether a number appears at all.
 */
#include "engine/pictures/conversions.h"

#include <algorithm>
#include <cmath>

#include "engine/i18n/tx.h"
#include "engine/pictures/file_kind.h"

namespace qf::pictures {

namespace {

// Drops at most one ending, whatever its case; a name with none of them comes back whole. The
// result is a view into file, so callers copy it before adding to it.
std::string_view withoutEnding(std::string_view file, std::initializer_list<std::string_view> endings) {
  for (auto e : endings)
    if (endsWithNoCase(file, e)) return file.substr(0, file.size() - e.size());
  return file;
}

}  // namespace

std::string heifPhotoName(std::string_view file, int number, int images) {
  std::string base(withoutEnding(file, {".heic", ".heif"}));
  if (images > 1) base += " " + std::to_string(number);
  return base + ".jpg";
}

std::string tiffPhotoName(std::string_view file, int number, int directories) {
  std::string base(withoutEnding(file, {".tiff", ".tif"}));
  if (directories > 1) base += " p" + std::to_string(number);
  return base + ".png";
}

std::string pdfPhotoName(std::string_view file, int number, int taken) {
  std::string base(withoutEnding(file, {".pdf"}));
  if (taken > 1) base += " p" + std::to_string(number);
  return base + ".jpg";
}

std::optional<std::string> pdfQuestion(std::string_view name, int pages) {
  if (pages <= maxPages) return std::nullopt;
  return tx("{0} has {1} pages. Use all of them?\n\nNo uses the first {2}.",
            {name, std::to_string(pages), std::to_string(maxPages)});
}

std::string pdfUseAllButton() { return tx("Use all"); }

// A negative count becomes 0 on both paths; without useAll, 12 stays 12 and 61 becomes 60.
int pdfPagesTaken(int pages, bool useAll) { return useAll ? std::max(pages, 0) : std::clamp(pages, 0, maxPages); }

std::string readingText(std::string_view name) { return tx("Reading {0}…", {name}); }

std::optional<std::string> readingPageText(std::string_view name, int page, int taken) {
  if (taken <= 2) return std::nullopt;
  return tx("Reading {0} · page {1} of {2}", {name, std::to_string(page), std::to_string(taken)});
}

PdfRaster pdfRaster(double w, double h, double dpi) {
  // The negated test also sends NaN to the default.
  if (!(dpi > 0)) dpi = defaultDpi;
  double scale = dpi / 72;
  double longer = std::max(w, h);
  // Capping the shared scale before rounding keeps the page's proportions: 841.89 points at 600
  // dpi would be 7016 pixels, so the scale drops from 8.33 to about 4.28.
  if (longer > 0) scale = std::min(scale, maxPdfSide / longer);
  return {scale, static_cast<int>(std::lround(w * scale)), static_cast<int>(std::lround(h * scale))};
}

}  // namespace qf::pictures
