#include "native/image_decode.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <csetjmp>
#include <cstring>
#include <algorithm>
#include <cmath>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>
#include <webp/decode.h>

#include "engine/error.h"
#include "engine/pictures/decode_scale.h"
#include "engine/pictures/exif.h"
#include "engine/pictures/file_kind.h"
#include "engine/pictures/picture_limit.h"
#include "engine/pictures/upright_size.h"
#include "native/files/read_file.h"
#include "native/files/system_reason.h"
#include "native/heif_image.h"
#include "native/png_decode.h"
#include "native/tiff_pages.h"
#include "native/upright_surface.h"

namespace qf::native {

namespace {

struct JpegError {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
  CutJpeg cut = CutJpeg::refuse;
};

void jpegFail(j_common_ptr info) {
  auto* err = reinterpret_cast<JpegError*>(info->err);
  info->err->format_message(info, err->message);
  std::longjmp(err->jump, 1);
}

// Warnings pass quietly, as in browsers, except a file that ends before its
// picture does: the page's intake refuses such a JPEG, so the native intake
// does too, while the photo library shows what there is of it.
void jpegWarning(j_common_ptr info, int level) {
  const auto* err = reinterpret_cast<JpegError*>(info->err);
  if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF && err->cut == CutJpeg::refuse) jpegFail(info);
}

// Cairo keeps ARGB32 as native-endian 32-bit words; on the little-endian
// machines this builds for, that is B, G, R, A in memory.
Surface fromRgba(const uint8_t* rgba, int w, int h, int srcStride) {
  Surface s = makeSurface(w, h);
  uint8_t* dst = cairo_image_surface_get_data(s.get());
  const int stride = cairo_image_surface_get_stride(s.get());
  for (int y = 0; y < h; ++y) {
    const uint8_t* in = rgba + static_cast<size_t>(y) * srcStride;
    auto* out = reinterpret_cast<uint32_t*>(dst + static_cast<size_t>(y) * stride);
    for (int x = 0; x < w; ++x, in += 4) {
      const uint32_t a = in[3];
      auto pm = [a](uint32_t c) { return (c * a + 127) / 255; };
      out[x] = (a << 24) | (pm(in[0]) << 16) | (pm(in[1]) << 8) | pm(in[2]);
    }
  }
  cairo_surface_mark_dirty(s.get());
  return s;
}

// Fills `out`, owned by the caller: after a longjmp, locals changed since
// setjmp hold unknown values, so none with a destructor may live here.
// libjpeg writes the rows straight into the surface: B, G, R and an opaque
// A in memory are Cairo's premultiplied ARGB32 on these machines.
// From `file` when there is one, else from `bytes`. With `part`, only that
// part and a margin (wider than the reach of chroma upsampling and of
// bilinear sampling, so that what is drawn is what the whole would give)
// are set aside, marked with their place; the rows around it are still
// read through, so that a file cut short fails as it would whole.
void decodeJpegInto(std::span<const uint8_t> bytes, std::FILE* file, int eighths, CutJpeg cut,
                    const PictureRegion* part, Surface& out) {
  jpeg_decompress_struct info;
  JpegError err;
  err.cut = cut;
  info.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = jpegFail;
  err.mgr.emit_message = jpegWarning;
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&info);
    throw Error(std::string("cannot decode the JPEG picture: ") + err.message);
  }
  jpeg_create_decompress(&info);
  if (file) jpeg_stdio_src(&info, file);
  else jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  info.out_color_space = JCS_EXT_BGRA;
  info.scale_num = static_cast<unsigned>(eighths);
  info.scale_denom = 8;
  jpeg_start_decompress(&info);
  const JDIMENSION fullW = info.output_width, fullH = info.output_height;
  JDIMENSION x = 0, width = fullW, top = 0, bottom = fullH;
  if (part) {
    constexpr double kMargin = 8;
    auto edge = [](double at, JDIMENSION size) {
      return static_cast<JDIMENSION>(std::clamp(at, 0.0, static_cast<double>(size)));
    };
    x = std::min(edge(std::floor(part->x0 * fullW - kMargin), fullW), fullW - 1);
    width = std::max(x + 1, edge(std::ceil(part->x1 * fullW + kMargin), fullW)) - x;
    top = std::min(edge(std::floor(part->y0 * fullH - kMargin), fullH), fullH - 1);
    bottom = std::max(top + 1, edge(std::ceil(part->y1 * fullH + kMargin), fullH));
    // Moves x to where a column of blocks starts and widens to match.
    jpeg_crop_scanline(&info, &x, &width);
  }
  try {
    out = makeSurface(static_cast<int>(info.output_width), static_cast<int>(bottom - top));
    if (part) setCrop(out.get(), {static_cast<int>(fullW), static_cast<int>(fullH), static_cast<int>(x), static_cast<int>(top)});
  } catch (...) {
    jpeg_destroy_decompress(&info);
    throw;
  }
  uint8_t* data = cairo_image_surface_get_data(out.get());
  const size_t stride = static_cast<size_t>(cairo_image_surface_get_stride(out.get()));
  if (top > 0) jpeg_skip_scanlines(&info, top);
  while (info.output_scanline < bottom) {
    JSAMPROW row = data + static_cast<size_t>(info.output_scanline - top) * stride;
    jpeg_read_scanlines(&info, &row, 1);
  }
  if (info.output_scanline < fullH) {
    // Skipping to the very end would read nothing more: the last row is
    // read for real, into room libjpeg frees itself.
    if (fullH - info.output_scanline > 1) jpeg_skip_scanlines(&info, fullH - 1 - info.output_scanline);
    JSAMPARRAY last = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                                info.output_width * 4, 1);
    jpeg_read_scanlines(&info, last, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  cairo_surface_mark_dirty(out.get());
}

// The size the header declares, 0 × 0 when it cannot be read (decoding then
// says why).
void jpegSize(std::span<const uint8_t> bytes, unsigned& w, unsigned& h) {
  jpeg_decompress_struct info;
  JpegError err;
  info.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = jpegFail;
  err.mgr.emit_message = jpegWarning;
  w = h = 0;
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&info);
    return;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  w = info.image_width;
  h = info.image_height;
  jpeg_destroy_decompress(&info);
}

Surface decodeJpeg(std::span<const uint8_t> bytes, double scale, double maxMegapixels, CutJpeg cut) {
  unsigned declaredW = 0, declaredH = 0;
  jpegSize(bytes, declaredW, declaredH);
  pictures::checkPictureSize(declaredW, declaredH, maxMegapixels);
  Surface out;
  decodeJpegInto(bytes, nullptr, pictures::decodeEighths(scale), cut, nullptr, out);
  return out;
}

// libwebp scales while it decodes, so a reduced picture never sets aside
// the full raster.
Surface decodeWebp(std::span<const uint8_t> bytes, double scale, double maxMegapixels) {
  WebPDecoderConfig config;
  if (!WebPInitDecoderConfig(&config)) throw Error("cannot decode the WebP picture");
  if (WebPGetFeatures(bytes.data(), bytes.size(), &config.input) != VP8_STATUS_OK)
    throw Error("cannot decode the WebP picture");
  const int w = config.input.width, h = config.input.height;
  pictures::checkPictureSize(static_cast<std::uint64_t>(w), static_cast<std::uint64_t>(h), maxMegapixels);
  if (scale < 1) {
    config.options.use_scaling = 1;
    config.options.scaled_width = std::max(1, static_cast<int>(std::ceil(w * scale)));
    config.options.scaled_height = std::max(1, static_cast<int>(std::ceil(h * scale)));
  }
  config.output.colorspace = MODE_RGBA;
  if (WebPDecode(bytes.data(), bytes.size(), &config) != VP8_STATUS_OK) {
    WebPFreeDecBuffer(&config.output);
    throw Error("cannot decode the WebP picture");
  }
  const WebPRGBABuffer& out = config.output.u.RGBA;
  Surface s = fromRgba(out.rgba, config.output.width, config.output.height, out.stride);
  WebPFreeDecBuffer(&config.output);
  return s;
}

}  // namespace

bool decodesType(std::string_view type) {
  return type == "image/jpeg" || type == "image/png" || type == "image/webp";
}

namespace {

// A JPEG's EXIF block (at most 64 KB) and frame header mostly lie within its
// first part; the rest is only streamed through the decoder.
constexpr std::size_t kHeadBytes = 256 * 1024;

}  // namespace

Surface decodeImage(std::span<const uint8_t> bytes, double scale, double maxMegapixels, CutJpeg cut) {
  const std::string type = pictures::sniffType(bytes);
  Surface stored;
  if (type == "image/jpeg") {
    stored = decodeJpeg(bytes, scale, maxMegapixels, cut);
  } else if (type == "image/png") {
    stored = decodePng(bytes, scale, maxMegapixels);
  } else if (type == "image/webp") {
    stored = decodeWebp(bytes, scale, maxMegapixels);
  } else {
    throw Error("not a JPEG, PNG or WebP picture");
  }
  return upright(std::move(stored), pictures::exifOrientation(bytes));
}

Surface decodeAtLeast(std::span<const uint8_t> bytes, int side, double maxMegapixels, CutJpeg cut) {
  switch (pictures::sniffKind(bytes)) {
    case pictures::FileKind::heif: return HeifFile(bytes).imageAtLeast(0, side, maxMegapixels);
    case pictures::FileKind::tiff: {
      TiffFile tiff(bytes);
      for (int i = 0; i < tiff.directories(); ++i)
        if (Surface page = tiff.pageAtLeast(i, side, maxMegapixels)) return page;
      throw Error("no image found in file");
    }
    default: break;
  }
  const auto size = pictures::uprightSize(bytes);
  const double longer = size ? static_cast<double>(std::max(size->w, size->h)) : 0;
  return decodeImage(bytes, longer > 0 ? side / longer : 1, maxMegapixels, cut);
}

Surface decodeImageFile(const std::string& path, double scale, double maxMegapixels, const PictureRegion& part) {
  std::vector<uint8_t> bytes;
  auto readUpTo = [&](std::size_t limit) {
    if (int err = files::readFile(path, bytes, limit)) throw Error("cannot read " + path + ": " + files::systemReason(err));
  };
  readUpTo(kHeadBytes);
  unsigned w = 0, h = 0;
  if (bytes.size() == kHeadBytes && pictures::sniffType(bytes) == "image/jpeg") jpegSize(bytes, w, h);
  // Small files, other kinds, and a JPEG whose header goes on past its head: whole.
  if (!w || !h) {
    if (bytes.size() == kHeadBytes) readUpTo(SIZE_MAX);
    return decodeImage(bytes, scale, maxMegapixels);
  }
  pictures::checkPictureSize(w, h, maxMegapixels);
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) throw Error("cannot read " + path + ": " + files::systemReason(errno));
  // Only a picture kept as it is shown is taken in part; a turned one whole.
  const int orientation = pictures::exifOrientation(bytes);
  const bool inPart = !part.whole() && orientation < 2;
  Surface out;
  try {
    decodeJpegInto({}, file, pictures::decodeEighths(scale), CutJpeg::refuse, inPart ? &part : nullptr, out);
  } catch (...) {
    std::fclose(file);
    throw;
  }
  std::fclose(file);
  return upright(std::move(out), orientation);
}

Surface scaledCopy(cairo_surface_t* src, int maxSide) {
  const int w = cairo_image_surface_get_width(src), h = cairo_image_surface_get_height(src);
  const double k = std::min(1.0, maxSide / static_cast<double>(std::max(w, h)));
  const int ow = std::max(1, static_cast<int>(std::lround(w * k))), oh = std::max(1, static_cast<int>(std::lround(h * k)));
  Surface out = makeSurface(ow, oh);
  cairo_t* cr = cairo_create(out.get());
  cairo_scale(cr, static_cast<double>(ow) / w, static_cast<double>(oh) / h);
  cairo_set_source_surface(cr, src, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
  cairo_paint(cr);
  cairo_destroy(cr);
  return out;
}

}  // namespace qf::native
