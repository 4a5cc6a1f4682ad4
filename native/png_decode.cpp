#include "native/png_decode.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "engine/error.h"
#include "engine/pictures/decode_scale.h"
#include "engine/pictures/picture_limit.h"
#include "native/box_shrink.h"

namespace qf::native {

namespace {

// libpng reads every chunk but the image data whole, into memory of the
// length the chunk declares, before it has a byte of it: a few hundred bytes
// declaring a chunk of a gigabyte make it allocate one. No chunk is longer
// than what is left of the file, so such a file is refused before libpng
// sees it.
bool chunksFit(std::span<const std::uint8_t> bytes) {
  for (std::uint64_t at = 8; at + 8 <= bytes.size();) {
    const std::uint8_t* head = bytes.data() + at;
    const std::uint64_t length = (std::uint64_t{head[0]} << 24) | (head[1] << 16) | (head[2] << 8) | head[3];
    if (std::memcmp(head + 4, "IDAT", 4) != 0 && at + 12 + length > bytes.size()) return false;
    if (std::memcmp(head + 4, "IEND", 4) == 0) break;
    at += 12 + length;
  }
  return true;
}

// Everything the reading steps share, owned outside them: after a longjmp,
// locals changed since setjmp hold unknown values, so none with a
// destructor may live in a step.
struct PngJob {
  std::span<const std::uint8_t> bytes;
  std::size_t at = 0;
  std::string error;
  png_uint_32 w = 0, h = 0;
  bool interlaced = false;
  std::vector<std::uint8_t> row;
  std::optional<BoxShrink> shrink;
};

void pngFail(png_structp png, png_const_charp message) {
  static_cast<PngJob*>(png_get_error_ptr(png))->error = message;
  png_longjmp(png, 1);
}

void pngWarning(png_structp, png_const_charp) {}

void pngRead(png_structp png, png_bytep out, png_size_t n) {
  auto* job = static_cast<PngJob*>(png_get_io_ptr(png));
  if (n > job->bytes.size() - job->at) png_error(png, "the file ends before its picture does");
  std::memcpy(out, job->bytes.data() + job->at, n);
  job->at += n;
}

// Asks for 8-bit R, G, B, A rows whatever the file stores, in the colours
// the screen shows (the file's gamma taken into account, as browsers do).
bool readHeader(png_structp png, png_infop info, PngJob& job) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_read_fn(png, &job, pngRead);
  png_read_info(png, info);
  job.w = png_get_image_width(png, info);
  job.h = png_get_image_height(png, info);
  job.interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
  const int type = png_get_color_type(png, info);
  png_set_expand(png);
  png_set_scale_16(png);
  png_set_gray_to_rgb(png);
  if (!(type & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  png_set_alpha_mode(png, PNG_ALPHA_PNG, PNG_DEFAULT_sRGB);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != std::size_t{job.w} * 4) png_error(png, "unexpected row layout");
  return true;
}

// Interlaced files come as seven smaller pictures (Adam7 passes), each
// handed on where its pixels lie, so no pass waits for another in memory.
bool readRows(png_structp png, PngJob& job) {
  if (setjmp(png_jmpbuf(png))) return false;
  const int passes = job.interlaced ? 7 : 1;
  std::uint8_t* row = job.row.data();
  for (int pass = 0; pass < passes; ++pass) {
    const png_uint_32 rows = job.interlaced ? PNG_PASS_ROWS(job.h, pass) : job.h;
    const png_uint_32 cols = job.interlaced ? PNG_PASS_COLS(job.w, pass) : job.w;
    if (rows == 0 || cols == 0) continue;
    for (png_uint_32 r = 0; r < rows; ++r) {
      png_read_row(png, row, nullptr);
      for (png_uint_32 i = 0; i < cols; ++i) {
        std::uint8_t* p = row + std::size_t{i} * 4;
        const unsigned a = p[3];
        for (int c = 0; c < 3; ++c) p[c] = static_cast<std::uint8_t>((p[c] * a + 127) / 255);
      }
      const png_uint_32 y = job.interlaced ? PNG_ROW_FROM_PASS_ROW(r, pass) : r;
      const int x0 = job.interlaced ? PNG_PASS_START_COL(pass) : 0;
      const int step = job.interlaced ? PNG_PASS_COL_OFFSET(pass) : 1;
      job.shrink->add(static_cast<int>(y), row, x0, step, static_cast<int>(cols));
    }
  }
  return true;
}

}  // namespace

Surface decodePng(std::span<const std::uint8_t> bytes, double scale, double maxMegapixels) {
  if (!chunksFit(bytes)) throw Error("cannot decode the PNG picture: a part of it is longer than the file");
  PngJob job;
  job.bytes = bytes;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &job, pngFail, pngWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    throw Error("cannot decode the PNG picture: out of memory");
  }
  auto fail = [&](const std::string& why) {
    png_destroy_read_struct(&png, &info, nullptr);
    return Error("cannot decode the PNG picture: " + why);
  };
  if (!readHeader(png, info, job)) throw fail(job.error);
  try {
    pictures::checkPictureSize(job.w, job.h, maxMegapixels);
    job.row.resize(std::size_t{job.w} * 4);
    job.shrink.emplace(static_cast<int>(job.w), static_cast<int>(job.h), pictures::shrinkFactor(scale),
                       !job.interlaced);
  } catch (...) {
    png_destroy_read_struct(&png, &info, nullptr);
    throw;
  }
  if (!readRows(png, job)) throw fail(job.error);
  png_destroy_read_struct(&png, &info, nullptr);
  return job.shrink->finish();
}

}  // namespace qf::native
