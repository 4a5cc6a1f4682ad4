#pragma once
// Decoding photo files into Cairo surfaces for native drawing (the
// command-line tool, the photo library, tests, benchmarks): JPEG with
// libjpeg-turbo, PNG with libpng, WebP with libwebp, and for thumbnails HEIF
// and TIFF too. The page decodes with the browser instead.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/pictures/picture_limit.h"
#include "native/picture_crop.h"
#include "native/png.h"

namespace qf::native {

// Whether decodeImage reads pictures of this media type (as the engine's
// sniffer names them): JPEG, PNG and WebP.
bool decodesType(std::string_view type);

// What a JPEG that ends inside its picture data gives: an error, as the
// intake wants, or what decodes of it (the rest grey), as a browser shows it.
enum class CutJpeg { refuse, keepWhatDecodes };

// An ARGB32 surface (premultiplied, as Cairo keeps it). `scale` below 1 is
// the fraction of the full size the caller needs: a JPEG decodes at the
// smallest n/8 that gives at least that (pictures::decodeEighths), a WebP at
// that fraction, a PNG shrunk by the largest whole factor that gives it
// (pictures::shrinkFactor). The picture comes upright: turned or mirrored as its
// EXIF orientation says, as the browser decodes it. Throws qf::Error with
// the reason, also for a picture whose declared size is over
// `maxMegapixels` (before a pixel is decoded).
Surface decodeImage(std::span<const uint8_t> bytes, double scale = 1,
                    double maxMegapixels = pictures::defaultMaxMegapixels, CutJpeg cut = CutJpeg::refuse);

// The picture decoded no smaller than `side` pixels on its longer side
// (whole when its header gives no size), with no more decoded than that
// needs: for thumbnails and small copies. A HEIF file gives its first image
// (from a thumbnail it carries when that is large enough), a TIFF its first
// page with a size (from a reduced copy it carries, or shrunk while it is
// read).
Surface decodeAtLeast(std::span<const uint8_t> bytes, int side,
                      double maxMegapixels = pictures::defaultMaxMegapixels, CutJpeg cut = CutJpeg::refuse);

// The picture in the file at `path`, as decodeImage decodes it; a JPEG is
// read as it decodes, so that its bytes are never held whole. Throws
// qf::Error also when the file cannot be read. With `part` short of the
// whole, a JPEG shown as it is stored (no EXIF turn) is decoded in about
// that part only, marked with its place (native/picture_crop.h); any other
// picture comes whole.
Surface decodeImageFile(const std::string& path, double scale = 1,
                        double maxMegapixels = pictures::defaultMaxMegapixels, const PictureRegion& part = {});

// The same picture scaled to fit `maxSide` on its longer side (never
// enlarged), with Cairo's good filter: previews and thumbnails.
Surface scaledCopy(cairo_surface_t* src, int maxSide);

}  // namespace qf::native
