#pragma once
// The top-level images of a HEIF file (HEIC pictures from phones), decoded
// with libheif. libheif turns and mirrors each image by the file's own
// transforms, so the pictures come upright and are not turned again by
// their camera data.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/pictures/picture_limit.h"
#include "native/png.h"

struct heif_context;
struct heif_image_handle;

namespace qf::native {

class HeifFile {
 public:
  // Reads the file's structure, not its pixels; the bytes must outlive the
  // object. Throws qf::Error("no image found in file") when libheif finds no
  // top-level image (or cannot read the file at all).
  explicit HeifFile(std::span<const std::uint8_t> bytes);
  ~HeifFile();
  HeifFile(const HeifFile&) = delete;
  HeifFile& operator=(const HeifFile&) = delete;

  // Top-level images, all of them (callers take at most the first 20).
  int images() const { return static_cast<int>(ids_.size()); }
  // Image `index` (from 0) at its own size, upright. Throws
  // qf::Error("could not decode this HEIC variant"), or before decoding when
  // the image is over `maxMegapixels`.
  Surface image(int index, double maxMegapixels = pictures::defaultMaxMegapixels) const;
  // The same image no smaller than `side` on its longer side: the smallest
  // thumbnail the file carries of it that is large enough, else the image
  // itself (libheif cannot decode at a reduced size). The limit applies to
  // the image's own size.
  Surface imageAtLeast(int index, int side, double maxMegapixels = pictures::defaultMaxMegapixels) const;

  // Lets go of libheif's handle on an image.
  struct HandleFree {
    void operator()(heif_image_handle* h) const;
  };

 private:
  std::unique_ptr<heif_image_handle, HandleFree> handle(int index) const;

  heif_context* context_ = nullptr;
  std::vector<std::uint32_t> ids_;
};

}  // namespace qf::native
