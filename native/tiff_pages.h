#pragma once
// The pages (image directories) of a TIFF file, decoded with libtiff to
// 8-bit RGBA whatever their samples and compression (Deflate included), and
// stood upright by each page's own orientation tag.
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

 private:
  // Where each directory starts, and whether it gives a width and a height.
  struct Directory {
    std::uint64_t offset = 0;
    bool sized = false;
  };
  std::unique_ptr<TiffSource> source_;
  TIFF* tiff_ = nullptr;
  std::vector<Directory> directories_;
};

}  // namespace qf::native
