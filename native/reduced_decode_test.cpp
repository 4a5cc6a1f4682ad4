// A thumbnail's decode never holds the full picture: every format the
// library serves, measured by the memory the whole process takes while it
// decodes, and its pixels checked against a whole decode scaled down.
#include <gtest/gtest.h>
#include <libheif/heif.h>
#include <png.h>
#include <tiffio.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "native/files/read_file.h"
#include "native/heif_image.h"
#include "native/image_decode.h"
#include "native/testing/allocation_peak.h"
#include "native/tiff_pages.h"

namespace qf::native {
namespace {

namespace fs = std::filesystem;

// The whole picture takes 1200 × 900 × 4 = 4,320,000 bytes as RGBA. A longer side of 240 is a
// fifth of its width, which leaves a decoder room to reduce.
constexpr int kW = 1200, kH = 900, kThumb = 240;

// Smooth, so that a lossy thumbnail and a resampled whole compare closely,
// with alpha where a test asks for it; the same picture at any size.
std::vector<std::uint8_t> picture(int w, int h, bool alpha) {
  // Tightly packed RGBA with no padding between rows, and with colours not premultiplied; the
  // writers below rely on this when they compute their offsets.
  std::vector<std::uint8_t> rgba(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
      // Dividing by the last index makes u and v run from 0 to exactly 1 at whatever size, which
      // is why a smaller copy shows the same gradients. Both sides must be larger than 1.
      const double u = x / (w - 1.0), v = y / (h - 1.0);
      p[0] = static_cast<std::uint8_t>(std::lround(u * 255));
      p[1] = static_cast<std::uint8_t>(std::lround(v * 255));
      p[2] = static_cast<std::uint8_t>(std::lround(128 + 100 * std::sin(u * 12.4) * std::cos(v * 14.7)));
      // Alpha falls from 255 at the left edge to 55 at the right, so no pixel becomes fully
      // transparent and loses its colour.
      p[3] = alpha ? static_cast<std::uint8_t>(std::lround(255 - u * 200)) : 255;
    }
  return rgba;
}

// The process id keeps runs at the same time apart, and repeated calls in one process get the same
// directory.
std::string scratch() {
  const fs::path dir = fs::temp_directory_path() / ("qf-reduced-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  return dir.string();
}

std::vector<std::uint8_t> bytesOf(const std::string& path) {
  std::vector<std::uint8_t> b;
  EXPECT_EQ(files::readFile(path, b), 0) << path;
  return b;
}

// Writes the picture through a scratch file and reads it back. The name depends on `interlaced`
// alone, so the two plain variants overwrite each other's file, which does no harm because the
// bytes are returned before the next call.
std::vector<std::uint8_t> png(bool interlaced, bool alpha) {
  const std::string path = scratch() + (interlaced ? "/i.png" : "/p.png");
  std::FILE* f = std::fopen(path.c_str(), "wb");
  png_structp w = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(w);
  png_init_io(w, f);
  png_set_IHDR(w, info, kW, kH, 8, alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB,
               interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(w, info);
  // The rows hold four bytes per pixel even when the file is RGB; the filler setting makes libpng
  // drop the fourth while writing.
  if (!alpha) png_set_filler(w, 0, PNG_FILLER_AFTER);
  std::vector<std::uint8_t> rgba = picture(kW, kH, alpha);
  std::vector<png_bytep> rows(kH);
  for (int y = 0; y < kH; ++y) rows[static_cast<size_t>(y)] = &rgba[static_cast<size_t>(y) * kW * 4];
  // Takes the rows together because an interlaced file needs several passes over them, which this
  // call makes by itself. The row pointers lead into `rgba`, which must stay alive until then.
  png_write_image(w, rows.data());
  png_write_end(w, nullptr);
  png_destroy_write_struct(&w, &info);
  std::fclose(f);
  return bytesOf(path);
}

enum class Layout { strips, oneStrip, tiles };

// One RGB directory of `w` × `h`, in strips of 16 rows, in one strip, or in
// 64-pixel tiles.
void tiffDirectory(TIFF* t, int w, int h, Layout layout, std::uint32_t kind) {
  // Zero marks a full picture, FILETYPE_REDUCEDIMAGE a smaller copy of another one.
  TIFFSetField(t, TIFFTAG_SUBFILETYPE, kind);
  TIFFSetField(t, TIFFTAG_IMAGEWIDTH, w);
  TIFFSetField(t, TIFFTAG_IMAGELENGTH, h);
  TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 3);
  TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
  const std::vector<std::uint8_t> rgba = picture(w, h, false);
  std::vector<std::uint8_t> rgb(static_cast<size_t>(w) * h * 3);
  for (size_t i = 0; i < static_cast<size_t>(w) * h; ++i)
    for (int c = 0; c < 3; ++c) rgb[i * 3 + c] = rgba[i * 4 + c];
  if (layout == Layout::tiles) {
    TIFFSetField(t, TIFFTAG_TILEWIDTH, 64);
    TIFFSetField(t, TIFFTAG_TILELENGTH, 64);
    std::vector<std::uint8_t> tile(64 * 64 * 3);
    for (int ty = 0; ty < h; ty += 64)
      for (int tx = 0; tx < w; tx += 64) {
        // Tiles are written at full size even at the edges. 1200 is 18 × 64 + 48, so the last
        // column has 48 pixels of picture, and clearing keeps the previous tile's pixels out of
        // the other 16.
        std::fill(tile.begin(), tile.end(), 0);
        for (int y = ty; y < std::min(h, ty + 64); ++y)
          for (int x = tx; x < std::min(w, tx + 64); ++x)
            for (int c = 0; c < 3; ++c)
              tile[(static_cast<size_t>(y - ty) * 64 + (x - tx)) * 3 + c] = rgb[(static_cast<size_t>(y) * w + x) * 3 + c];
        TIFFWriteTile(t, tile.data(), static_cast<std::uint32_t>(tx), static_cast<std::uint32_t>(ty), 0, 0);
      }
  } else {
    // A strip as high as the picture puts its 900 rows into a single compressed block.
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, layout == Layout::strips ? 16 : h);
    for (int y = 0; y < h; ++y) TIFFWriteScanline(t, &rgb[static_cast<size_t>(y) * w * 3], static_cast<std::uint32_t>(y), 0);
  }
}

// Where the quarter-size copy goes: nowhere, into a SubIFD of the first directory, or into the
// next directory of the main chain.
enum class Copy { none, subIfd, chain };

std::vector<std::uint8_t> tiff(Layout layout, Copy copy) {
  const std::string path =
      scratch() + "/t" + std::to_string(static_cast<int>(layout)) + std::to_string(static_cast<int>(copy)) + ".tif";
  TIFF* t = TIFFOpen(path.c_str(), "w");
  // Declaring one SubIFD makes libtiff store the next directory written as that child and fill in
  // its offset, so this has to come before the first directory is written. Without it the same
  // second directory joins the main chain.
  if (copy == Copy::subIfd) {
    std::uint64_t offsets[1] = {0};
    TIFFSetField(t, TIFFTAG_SUBIFD, 1, offsets);
  }
  tiffDirectory(t, kW, kH, layout, 0);
  TIFFWriteDirectory(t);
  if (copy != Copy::none) {
    // The copy is 300 × 225, still larger than the 240 asked for, so a reader can serve the
    // thumbnail from it.
    tiffDirectory(t, kW / 4, kH / 4, layout, FILETYPE_REDUCEDIMAGE);
    TIFFWriteDirectory(t);
  }
  // Closing completes the file, so it must come before the bytes are read back.
  TIFFClose(t);
  return bytesOf(path);
}

// Appends what libheif hands over to the vector passed as `out`, so the result is right in however
// many pieces the data comes.
heif_error written(heif_context*, const void* data, size_t size, void* out) {
  auto* bytes = static_cast<std::vector<std::uint8_t>*>(out);
  bytes->insert(bytes->end(), static_cast<const std::uint8_t*>(data), static_cast<const std::uint8_t*>(data) + size);
  return heif_error{heif_error_Ok, heif_suberror_Unspecified, ""};
}

// An HEIC of the picture with a thumbnail of `thumbSide` on its longer
// side (none at 0), as phones write them.
std::vector<std::uint8_t> heic(int thumbSide) {
  heif_context* ctx = heif_context_alloc();
  heif_encoder* encoder = nullptr;
  heif_context_get_encoder_for_format(ctx, heif_compression_HEVC, &encoder);
  heif_encoder_set_lossy_quality(encoder, 90);
  heif_image* image = nullptr;
  heif_image_create(kW, kH, heif_colorspace_RGB, heif_chroma_interleaved_RGB, &image);
  heif_image_add_plane(image, heif_channel_interleaved, kW, kH, 8);
  int stride = 0;
  std::uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
  const std::vector<std::uint8_t> rgba = picture(kW, kH, false);
  // libheif chooses the row length of its plane, so the target is addressed by `stride`, while the
  // source has four bytes per pixel and no padding.
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      for (int c = 0; c < 3; ++c)
        plane[static_cast<size_t>(y) * stride + x * 3 + c] = rgba[(static_cast<size_t>(y) * kW + x) * 4 + c];
  heif_image_handle* handle = nullptr;
  heif_context_encode_image(ctx, image, encoder, nullptr, &handle);
  if (thumbSide > 0) {
    heif_image_handle* thumb = nullptr;
    heif_context_encode_thumbnail(ctx, image, handle, encoder, nullptr, thumbSide, &thumb);
    heif_image_handle_release(thumb);
  }
  std::vector<std::uint8_t> out;
  // The 1 is the version of the writer interface, followed by its callback.
  heif_writer writer{1, written};
  heif_context_write(ctx, &writer, &out);
  heif_image_handle_release(handle);
  heif_image_release(image);
  heif_encoder_release(encoder);
  heif_context_free(ctx);
  return out;
}

Surface firstTiffPage(const std::vector<std::uint8_t>& bytes) { return TiffFile(bytes).page(0); }

// Decodes each file once reduced and once whole, brings both to the same size and compares them.
// The memory limit shows that the full raster was never set aside, the comparison that the smaller
// result is still the right picture.
TEST(ReducedDecode, AThumbnailNeverHoldsTheFullPicture) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    std::function<Surface(const std::vector<std::uint8_t>&)> whole;
    int tolerance;
  };
  auto plain = [](const std::vector<std::uint8_t>& b) { return decodeImage(b); };
  auto heifWhole = [](const std::vector<std::uint8_t>& b) { return HeifFile(b).image(0); };
  // The files are all encoded here, before the first measurement, so the memory their writers take
  // does not count. HEIC gets a wider tolerance because its thumbnail is compressed with loss,
  // separately from the image.
  const Case cases[] = {
      {"PNG", png(false, false), plain, 4},
      {"PNG with alpha", png(false, true), plain, 4},
      {"interlaced PNG", png(true, true), plain, 4},
      {"TIFF in strips", tiff(Layout::strips, Copy::none), firstTiffPage, 4},
      {"TIFF in one strip", tiff(Layout::oneStrip, Copy::none), firstTiffPage, 4},
      {"tiled TIFF", tiff(Layout::tiles, Copy::none), firstTiffPage, 4},
      {"TIFF with a reduced SubIFD", tiff(Layout::strips, Copy::subIfd), firstTiffPage, 4},
      {"TIFF with a reduced directory after it", tiff(Layout::tiles, Copy::chain), firstTiffPage, 4},
      {"HEIC with a thumbnail", heic(320), heifWhole, 12},
  };
  const std::size_t full = std::size_t{kW} * kH * 4;
  for (const Case& c : cases) {
    ASSERT_FALSE(c.bytes.empty()) << c.name;
    testing::resetAllocationPeak();
    Surface thumb = decodeAtLeast(c.bytes, kThumb);
    // Read at once, since the whole decode further down would raise the peak. The limit is
    // 4,320,000 / 4 = 1,080,000 bytes.
    const std::size_t peak = testing::allocationPeak();
    EXPECT_LT(peak, full / 4) << c.name;
    const int w = cairo_image_surface_get_width(thumb.get()), h = cairo_image_surface_get_height(thumb.get());
    EXPECT_GE(std::max(w, h), kThumb) << c.name;
    // A result as wide as the original would mean that nothing was reduced.
    EXPECT_LT(std::max(w, h), kW) << c.name;
    // The decoder may return more than the size asked for, so both pictures go through the same
    // scaling; surfaces of different sizes would not be compared at all.
    Surface fromThumb = scaledCopy(thumb.get(), kThumb);
    Surface whole = c.whole(c.bytes);
    Surface fromWhole = scaledCopy(whole.get(), kThumb);
    const ImageDiff d = compareImages(fromThumb.get(), fromWhole.get(), c.tolerance);
    EXPECT_TRUE(d.sameSize) << c.name;
    EXPECT_LT(d.share, 0.02) << c.name << ": " << d.differing << " pixels, by up to " << d.maxDelta;
  }
}

// Without a thumbnail large enough, the image itself is decoded: still the
// right picture, at its own size, and the count sees the whole of it.
TEST(ReducedDecode, AHeicWithoutALargeEnoughThumbnailDecodesItsImage) {
  // Zero writes no thumbnail, and 120 writes one with half the side asked for, which must be
  // passed over.
  for (int thumbSide : {0, 120}) {
    const std::vector<std::uint8_t> bytes = heic(thumbSide);
    testing::resetAllocationPeak();
    Surface s = decodeAtLeast(bytes, kThumb);
    // A lower bound, the reverse of the test above: it shows that the measurement does notice a
    // full raster, without which a low peak there would prove nothing.
    EXPECT_GE(testing::allocationPeak(), std::size_t{kW} * kH * 4) << thumbSide;
    EXPECT_EQ(cairo_image_surface_get_width(s.get()), kW) << thumbSide;
    EXPECT_EQ(cairo_image_surface_get_height(s.get()), kH) << thumbSide;
  }
}

}  // namespace
}  // namespace qf::native
