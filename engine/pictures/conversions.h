#pragma once
// Files that turn into several photos (HEIF images, TIFF pages, PDF pages):
// how many are taken, what each is called, how large a PDF page is drawn,
// and what the user is asked and shown meanwhile.
#include <optional>
#include <string>
#include <string_view>

namespace qf::pictures {

// Most PDF pages taken from one file without asking, and most TIFF pages
// taken at all (`MAXP`); most images taken from one HEIF file.
constexpr int maxPages = 60;
constexpr int maxHeifImages = 20;
// The export resolution when the setting `dpi` is not set, and the longest
// side a PDF page is ever drawn at.
constexpr double defaultDpi = 201.6;
constexpr int maxPdfSide = 3600;

// "Beach.heic" → "Beach.jpg"; with several images "Beach 1.jpg", "Beach 2.jpg" …
// (`number` from 1, `images` the file's top-level images).
std::string heifPhotoName(std::string_view file, int number, int images);
// "Scan.tif" → "Scan.png"; with several directories "Scan p1.png" … (`number`
// counts the pages taken).
std::string tiffPhotoName(std::string_view file, int number, int directories);
// "Trip.pdf" → "Trip.jpg"; with several pages taken "Trip p1.jpg" …
std::string pdfPhotoName(std::string_view file, int number, int taken);

// The question before taking a long PDF, or nullopt when it has at most
// `maxPages` pages; the button is `pdfUseAllButton()`.
std::optional<std::string> pdfQuestion(std::string_view name, int pages);
std::string pdfUseAllButton();
// Pages taken: all when they are few or the user said so, else the first `maxPages`.
int pdfPagesTaken(int pages, bool useAll);

// The busy sign: "Reading Trip.pdf…", then per page once more than two are taken.
std::string readingText(std::string_view name);
std::optional<std::string> readingPageText(std::string_view name, int page, int taken);

// A PDF page of `w` × `h` points drawn at `dpi` (the default when not above
// zero), never longer than `maxPdfSide` pixels.
struct PdfRaster {
  double scale = 0;  // pixels per point
  int w = 0, h = 0;
  bool operator==(const PdfRaster&) const = default;
};
PdfRaster pdfRaster(double w, double h, double dpi);

}  // namespace qf::pictures
