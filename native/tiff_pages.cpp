#include "native/tiff_pages.h"

#include <algorithm>
#include <cstddef>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include <tiffio.h>

#include "engine/error.h"
#include "engine/pictures/decode_scale.h"
#include "native/box_shrink.h"
#include "native/upright_surface.h"

namespace qf::native {

namespace {

constexpr std::size_t maxDirectories = 65535;

int quietHandler(TIFF*, void*, const char*, const char*, va_list) { return 1; }

}  // namespace

struct TiffSource {
  std::span<const std::uint8_t> bytes;
  std::uint64_t at = 0;
  std::string error;  // the last one libtiff reported, shown as the reason

  std::string reason(const char* fallback) {
    std::string r = error.empty() ? fallback : error;
    error.clear();
    return r;
  }
};

namespace {

int errorHandler(TIFF*, void* source, const char*, const char* fmt, va_list ap) {
  char text[512];
  std::vsnprintf(text, sizeof text, fmt, ap);
  static_cast<TiffSource*>(source)->error = text;
  return 1;
}

tmsize_t readProc(thandle_t h, void* buf, tmsize_t size) {
  auto* s = static_cast<TiffSource*>(h);
  if (size <= 0 || s->at >= s->bytes.size()) return 0;
  const std::uint64_t n = std::min<std::uint64_t>(static_cast<std::uint64_t>(size), s->bytes.size() - s->at);
  std::memcpy(buf, s->bytes.data() + s->at, n);
  s->at += n;
  return static_cast<tmsize_t>(n);
}

tmsize_t writeProc(thandle_t, void*, tmsize_t) { return 0; }

toff_t seekProc(thandle_t h, toff_t off, int whence) {
  auto* s = static_cast<TiffSource*>(h);
  std::uint64_t base = 0;
  if (whence == SEEK_CUR) base = s->at;
  else if (whence == SEEK_END) base = s->bytes.size();
  s->at = base + off;
  return s->at;
}

int closeProc(thandle_t) { return 0; }
toff_t sizeProc(thandle_t h) { return static_cast<TiffSource*>(h)->bytes.size(); }
// The bytes are in memory already: libtiff reads compressed strips from
// them where they lie instead of copying each one out.
int mapProc(thandle_t h, void** base, toff_t* size) {
  auto* s = static_cast<TiffSource*>(h);
  *base = const_cast<std::uint8_t*>(s->bytes.data());
  *size = s->bytes.size();
  return 1;
}
void unmapProc(thandle_t, void*, toff_t) {}

// Numbers in the file's own byte order, read only where they fit.
struct Reader {
  std::span<const std::uint8_t> b;
  bool little = true;
  bool fits(std::uint64_t at, std::uint64_t n) const { return at <= b.size() && n <= b.size() - at; }
  std::uint64_t get(std::uint64_t at, int n) const {
    std::uint64_t v = 0;
    for (int i = 0; i < n; ++i) {
      const std::uint64_t byte = b[at + static_cast<std::uint64_t>(little ? n - 1 - i : i)];
      v = (v << 8) | byte;
    }
    return v;
  }
};

// The directory chain read straight from the bytes: libtiff refuses a
// directory without a width or height outright, and refuses the whole file
// when that is the first, but such pages are only to be passed over.
// An offset seen before ends the walk, so a chain that loops is not
// endless, and so does libtiff's own limit on the number of directories.
template <typename Directory>
std::vector<Directory> directoryChain(std::span<const std::uint8_t> bytes) {
  std::vector<Directory> chain;
  Reader r{bytes};
  if (bytes.size() < 8 || (bytes[0] != bytes[1]) || (bytes[0] != 'I' && bytes[0] != 'M')) return chain;
  r.little = bytes[0] == 'I';
  const bool big = r.get(2, 2) == 43;
  if (big && !r.fits(0, 16)) return chain;
  const int offsetSize = big ? 8 : 4, countSize = big ? 8 : 2, entrySize = big ? 20 : 12;
  std::uint64_t at = big ? r.get(8, 8) : r.get(4, 4);
  std::set<std::uint64_t> seen;
  while (at != 0 && r.fits(at, static_cast<std::uint64_t>(countSize)) && chain.size() < maxDirectories) {
    if (!seen.insert(at).second) break;
    const std::uint64_t entries = r.get(at, countSize);
    const std::uint64_t first = at + static_cast<std::uint64_t>(countSize);
    if (entries > (bytes.size() - first) / entrySize) break;
    std::uint64_t w = 0, h = 0, kind = 0;
    for (std::uint64_t i = 0; i < entries; ++i) {
      const std::uint64_t e = first + i * entrySize;
      const std::uint64_t tag = r.get(e, 2), type = r.get(e + 2, 2);
      if (tag != TIFFTAG_IMAGEWIDTH && tag != TIFFTAG_IMAGELENGTH && tag != TIFFTAG_SUBFILETYPE) continue;
      const std::uint64_t value = e + 4 + static_cast<std::uint64_t>(big ? 8 : 4);
      std::uint64_t v = type == TIFF_SHORT ? r.get(value, 2) : type == TIFF_LONG ? r.get(value, 4)
                        : type == TIFF_LONG8 && big ? r.get(value, 8) : 0;
      (tag == TIFFTAG_IMAGEWIDTH ? w : tag == TIFFTAG_IMAGELENGTH ? h : kind) = v;
    }
    chain.push_back({at, w > 0 && h > 0, (kind & FILETYPE_REDUCEDIMAGE) != 0});
    const std::uint64_t next = first + entries * entrySize;
    at = r.fits(next, static_cast<std::uint64_t>(offsetSize)) ? r.get(next, offsetSize) : 0;
  }
  return chain;
}

// A page stored as one tall strip would be decoded whole by the strip
// reader; plain 8-bit grey or RGB is read a row at a time instead.
constexpr std::uint32_t kScanlineBand = 64;

bool plainScanlines(TIFF* tiff) {
  std::uint16_t bits = 0, samples = 0, photometric = 0, planar = 0, format = 0, compression = 0, extra = 0;
  std::uint16_t* extraTypes = nullptr;
  TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &planar);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLEFORMAT, &format);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &compression);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_EXTRASAMPLES, &extra, &extraTypes);
  if (!TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric)) return false;
  const bool grey = (photometric == PHOTOMETRIC_MINISBLACK || photometric == PHOTOMETRIC_MINISWHITE) && samples == 1;
  const bool rgb = photometric == PHOTOMETRIC_RGB && samples == 3;
  return (grey || rgb) && bits == 8 && extra == 0 && planar == PLANARCONFIG_CONTIG && format == SAMPLEFORMAT_UINT &&
         compression != COMPRESSION_JPEG && compression != COMPRESSION_OJPEG;
}

// Rows a damaged strip no longer gives stay transparent, as the strip
// reader leaves them.
Surface scanlines(TIFF* tiff, std::uint32_t w, std::uint32_t h, int factor) {
  std::uint16_t samples = 1, photometric = 0;
  TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
  TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric);
  std::vector<std::uint8_t> stored(static_cast<size_t>(TIFFScanlineSize64(tiff))), rgba(size_t{w} * 4);
  if (stored.size() < size_t{w} * samples) throw Error("cannot read the pixels of this page");
  BoxShrink shrink(static_cast<int>(w), static_cast<int>(h), factor, true);
  bool reading = true;
  for (std::uint32_t y = 0; y < h; ++y) {
    reading = reading && TIFFReadScanline(tiff, stored.data(), y, 0) >= 0;
    for (std::uint32_t x = 0; x < w; ++x) {
      std::uint8_t* out = &rgba[size_t{x} * 4];
      const std::uint8_t* in = &stored[size_t{x} * samples];
      if (!reading) {
        std::fill(out, out + 4, 0);
        continue;
      }
      for (int c = 0; c < 3; ++c) out[c] = samples == 3 ? in[c] : photometric == PHOTOMETRIC_MINISWHITE ? 255 - in[0] : in[0];
      out[3] = 255;
    }
    shrink.add(static_cast<int>(y), rgba.data(), 0, 1, static_cast<int>(w));
  }
  return shrink.finish();
}

}  // namespace

TiffFile::TiffFile(std::span<const std::uint8_t> bytes) : source_(std::make_unique<TiffSource>()) {
  source_->bytes = bytes;
  TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
  TIFFOpenOptionsSetErrorHandlerExtR(options, errorHandler, source_.get());
  TIFFOpenOptionsSetWarningHandlerExtR(options, quietHandler, nullptr);
  // "h": only the header; directories are read one by one as asked for.
  tiff_ = TIFFClientOpenExt("picture.tif", "rh", static_cast<thandle_t>(source_.get()), readProc, writeProc, seekProc,
                            closeProc, sizeProc, mapProc, unmapProc, options);
  TIFFOpenOptionsFree(options);
  if (!tiff_) throw Error(source_->reason("not a TIFF file"));
  directories_ = directoryChain<Directory>(bytes);
  if (directories_.empty()) {
    TIFFClose(tiff_);
    tiff_ = nullptr;
    throw Error("no image found in file");
  }
}

TiffFile::~TiffFile() {
  if (tiff_) TIFFClose(tiff_);
}

Surface TiffFile::page(int index, double maxMegapixels) {
  source_->error.clear();
  if (index < 0 || index >= directories()) throw Error("no such page");
  const Directory& d = directories_[static_cast<size_t>(index)];
  return d.sized ? read(d.offset, 1, maxMegapixels) : nullptr;
}

Surface TiffFile::pageAtLeast(int index, int side, double maxMegapixels) {
  source_->error.clear();
  if (index < 0 || index >= directories()) throw Error("no such page");
  const Directory& d = directories_[static_cast<size_t>(index)];
  if (!d.sized) return nullptr;
  if (!TIFFSetSubDirectory(tiff_, d.offset)) throw Error(source_->reason("cannot read this page"));
  std::uint32_t w = 0, h = 0;
  if (!TIFFGetField(tiff_, TIFFTAG_IMAGEWIDTH, &w) || !TIFFGetField(tiff_, TIFFTAG_IMAGELENGTH, &h) || w == 0 ||
      h == 0)
    return nullptr;
  pictures::checkPictureSize(w, h, maxMegapixels);
  std::vector<std::uint64_t> copies;
  std::uint16_t subCount = 0;
  std::uint64_t* subOffsets = nullptr;
  if (TIFFGetField(tiff_, TIFFTAG_SUBIFD, &subCount, &subOffsets) && subOffsets)
    copies.assign(subOffsets, subOffsets + std::min<std::uint16_t>(subCount, 64));
  for (size_t next = static_cast<size_t>(index) + 1; next < directories_.size() && directories_[next].reduced; ++next)
    copies.push_back(directories_[next].offset);
  // The smallest copy that still gives `side`, of the page's own shape, and
  // smaller than the page.
  std::uint64_t best = d.offset;
  std::uint32_t bestLonger = std::max(w, h);
  for (std::uint64_t offset : copies) {
    std::uint32_t cw = 0, ch = 0, kind = 0;
    if (!TIFFSetSubDirectory(tiff_, offset) || !TIFFGetField(tiff_, TIFFTAG_IMAGEWIDTH, &cw) ||
        !TIFFGetField(tiff_, TIFFTAG_IMAGELENGTH, &ch) || cw == 0 || ch == 0)
      continue;
    TIFFGetFieldDefaulted(tiff_, TIFFTAG_SUBFILETYPE, &kind);
    const std::uint32_t longer = std::max(cw, ch);
    if ((kind & FILETYPE_REDUCEDIMAGE) && pictures::sameShape(cw, ch, w, h) && longer >= static_cast<std::uint32_t>(side) && longer < bestLonger) {
      best = offset;
      bestLonger = longer;
    }
  }
  source_->error.clear();
  return read(best, pictures::shrinkFactor(side / static_cast<double>(bestLonger)), maxMegapixels);
}

Surface TiffFile::read(std::uint64_t offset, int factor, double maxMegapixels) {
  if (!TIFFSetSubDirectory(tiff_, offset)) throw Error(source_->reason("cannot read this page"));
  std::uint32_t w = 0, h = 0;
  std::uint16_t orientation = ORIENTATION_TOPLEFT;
  if (!TIFFGetField(tiff_, TIFFTAG_IMAGEWIDTH, &w) || !TIFFGetField(tiff_, TIFFTAG_IMAGELENGTH, &h) || w == 0 ||
      h == 0)
    return nullptr;
  TIFFGetFieldDefaulted(tiff_, TIFFTAG_ORIENTATION, &orientation);
  pictures::checkPictureSize(w, h, maxMegapixels);
  char message[1024] = "";
  if (!TIFFRGBAImageOK(tiff_, message)) throw Error(message);
  // libtiff reads a whole strip or tile, every sample of it, before it
  // converts a row, so dozens of samples per pixel or a tile far larger than
  // the picture would need gigabytes for a picture within the limit. No photo
  // stores more than 16-bit CMYK with alpha: ten bytes a pixel.
  std::uint16_t planar = PLANARCONFIG_CONTIG, samples = 1;
  TIFFGetFieldDefaulted(tiff_, TIFFTAG_PLANARCONFIG, &planar);
  TIFFGetFieldDefaulted(tiff_, TIFFTAG_SAMPLESPERPIXEL, &samples);
  std::uint64_t buffered = TIFFIsTiled(tiff_) ? TIFFTileSize64(tiff_) : TIFFStripSize64(tiff_);
  if (planar == PLANARCONFIG_SEPARATE) buffered *= samples;
  constexpr std::uint64_t widestPixel = 10, smallPicture = 1024 * 1024;
  if (buffered == 0 || buffered > widestPixel * std::max<std::uint64_t>(std::uint64_t{w} * h, smallPicture))
    throw Error("this page is stored in a way too large to read");
  // The rows come a strip (or a row of tiles) at a time: what libtiff
  // decodes at once anyway.
  std::uint32_t band = 0;
  if (TIFFIsTiled(tiff_)) TIFFGetField(tiff_, TIFFTAG_TILELENGTH, &band);
  else TIFFGetFieldDefaulted(tiff_, TIFFTAG_ROWSPERSTRIP, &band);
  band = std::clamp<std::uint32_t>(band, 1, h);
  if (band == h && h > kScanlineBand && plainScanlines(tiff_))
    return upright(scanlines(tiff_, w, h, factor), orientation);
  TIFFRGBAImage image;
  if (!TIFFRGBAImageBegin(&image, tiff_, 0, message)) throw Error(message);
  // Asked for in the file's own orientation, libtiff hands the rows over as
  // stored; it cannot transpose, so turning is done after, for all eight.
  image.req_orientation = orientation;
  try {
    std::vector<std::uint32_t> rows(static_cast<size_t>(w) * band);
    BoxShrink shrink(static_cast<int>(w), static_cast<int>(h), factor, true);
    for (std::uint32_t y = 0; y < h; y += band) {
      const std::uint32_t n = std::min(band, h - y);
      image.row_offset = static_cast<int>(y);
      image.col_offset = 0;
      if (!TIFFRGBAImageGet(&image, rows.data(), w, n)) throw Error(source_->reason("cannot read the pixels of this page"));
      // Each word is R, G, B, A from the low byte up, which on this machine
      // is R, G, B, A in memory; libtiff premultiplies unassociated alpha itself.
      for (std::uint32_t r = 0; r < n; ++r)
        shrink.add(static_cast<int>(y + r), reinterpret_cast<const std::uint8_t*>(rows.data() + size_t{r} * w), 0, 1,
                   static_cast<int>(w));
    }
    TIFFRGBAImageEnd(&image);
    return upright(shrink.finish(), orientation);
  } catch (...) {
    TIFFRGBAImageEnd(&image);
    throw;
  }
}

}  // namespace qf::native
