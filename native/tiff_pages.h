#pragma once
// The pages (image directories) of a TIFF file, decoded with libtiff to
// 8-bit RGBA whatever their samples and compression (Deflate included), and
// stood upright by each page's own orientation tag. Pages are read a strip
// or a row of tiles at a time (plain ones stored as one tall strip a row at
// a time), so a reduced one never holds the full raster.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/pictures/picture_limit.h"
#include "native/png.h"

typedef struct tiff TIFF;

namespace qf::native {

// The bytes libtiff reads from, and the last error it reported.
struct TiffSource;

class TiffFile {
 public:
  // The bytes must outlive the object. Throws qf::Error with libtiff's
  // reason when the file is no TIFF it can open, or has no directory.
  explicit TiffFile(std::span<const std::uint8_t> bytes);
  ~TiffFile();
  TiffFile(const TiffFile&) = delete;
  TiffFile& operator=(const TiffFile&) = delete;

  // Image directories in the file, pages without a size among them.
  int directories() const { return static_cast<int>(directories_.size()); }
  // Directory `index` (from 0) upright; null for a directory without a width
  // or height (callers pass it over). Throws qf::Error when its pixels cannot
  // be read, or before reading them when the page is over `maxMegapixels`.
  Surface page(int index, double maxMegapixels = pictures::defaultMaxMegapixels);
  // The same page no smaller than `side` on its longer side: from the
  // smallest reduced copy the file keeps of it (its SubIFDs, or the reduced
  // directories right after it) that is large enough, else shrunk by a whole
  // factor while it is read. The limit applies to the page's own size.
  Surface pageAtLeast(int index, int side, double maxMegapixels = pictures::defaultMaxMegapixels);

 private:
  // Where each directory starts, whether it gives a width and a height, and
  // whether it calls itself a reduced copy of the page before it.
  struct Directory {
    std::uint64_t offset = 0;
    bool sized = false;
    bool reduced = false;
  };
  // The directory at `offset` shrunk by `factor`, upright; null without a size.
  Surface read(std::uint64_t offset, int factor, double maxMegapixels);
  std::unique_ptr<TiffSource> source_;
  TIFF* tiff_ = nullptr;
  std::vector<Directory> directories_;
};

}  // namespace qf::native
