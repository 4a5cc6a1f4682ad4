#include "native/heif_image.h"

#include <libheif/heif.h>

#include <algorithm>

#include "engine/error.h"
#include "engine/i18n/tx.h"
#include "engine/pictures/picture_limit.h"
#include "native/rgba_surface.h"

namespace qf::native {

namespace {

Error cannotDecode() { return Error(tx("could not decode this HEIC variant")); }
Error noImage() { return Error(tx("no image found in file")); }

struct HandleFree {
  void operator()(heif_image_handle* h) const { heif_image_handle_release(h); }
};
struct ImageFree {
  void operator()(heif_image* i) const { heif_image_release(i); }
};

}  // namespace

HeifFile::HeifFile(std::span<const std::uint8_t> bytes) : context_(heif_context_alloc()) {
  if (!context_) throw noImage();
  heif_error e = heif_context_read_from_memory_without_copy(context_, bytes.data(), bytes.size(), nullptr);
  const int count = e.code == heif_error_Ok ? heif_context_get_number_of_top_level_images(context_) : 0;
  if (count <= 0) {
    heif_context_free(context_);
    throw noImage();
  }
  ids_.resize(static_cast<size_t>(count));
  ids_.resize(static_cast<size_t>(heif_context_get_list_of_top_level_image_IDs(context_, ids_.data(), count)));
}

HeifFile::~HeifFile() { heif_context_free(context_); }

Surface HeifFile::image(int index, double maxMegapixels) const {
  if (index < 0 || index >= images()) throw cannotDecode();
  heif_image_handle* rawHandle = nullptr;
  if (heif_context_get_image_handle(context_, ids_[static_cast<size_t>(index)], &rawHandle).code != heif_error_Ok)
    throw cannotDecode();
  std::unique_ptr<heif_image_handle, HandleFree> handle(rawHandle);
  pictures::checkPictureSize(static_cast<std::uint64_t>(std::max(0, heif_image_handle_get_width(handle.get()))),
                             static_cast<std::uint64_t>(std::max(0, heif_image_handle_get_height(handle.get()))),
                             maxMegapixels);
  // libheif decodes a grid to the size its own grid record gives, which a
  // file can set far above the size it declares (16 × 8 declared, 20020 ×
  // 26725 decoded, from 1.5 KB): no side may come out much longer than
  // declared.
  heif_context_set_maximum_image_size_limit(
      context_, std::max(heif_image_handle_get_width(handle.get()), heif_image_handle_get_height(handle.get())) + 1024);
  heif_image* rawImage = nullptr;
  if (heif_decode_image(handle.get(), &rawImage, heif_colorspace_RGB, heif_chroma_interleaved_RGBA, nullptr).code !=
      heif_error_Ok)
    throw cannotDecode();
  std::unique_ptr<heif_image, ImageFree> image(rawImage);
  int stride = 0;
  const std::uint8_t* rgba = heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
  const int w = heif_image_get_width(image.get(), heif_channel_interleaved);
  const int h = heif_image_get_height(image.get(), heif_channel_interleaved);
  if (!rgba || w <= 0 || h <= 0 || heif_image_get_bits_per_pixel_range(image.get(), heif_channel_interleaved) != 8)
    throw cannotDecode();
  return surfaceFromRgba(rgba, w, h, stride, heif_image_is_premultiplied_alpha(image.get()) != 0);
}

}  // namespace qf::native
