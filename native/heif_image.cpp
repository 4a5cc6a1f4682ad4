/*
 * Opens a HEIF file held in memory and turns its top-level images, or the thumbnails they carry,
 * into surfaces. The constructor walks the file's boxes itself first, hands the bytes to libheif
 * only if that check passes, and then keeps the context and the image ids. Both public decoders
 * take the same path: a handle for the index, a size check on the declared dimensions, then one
 * shared decode step. That step changes a limit on the shared context, so it sets the limit anew
 * before each decode.
 */
#include "native/heif_image.h"

#include <libheif/heif.h>

#include <algorithm>
#include <map>
#include <vector>

#include "engine/error.h"
#include "engine/i18n/tx.h"
#include "engine/pictures/decode_scale.h"
#include "engine/pictures/picture_limit.h"
#include "native/rgba_surface.h"

namespace qf::native {

namespace {

Error cannotDecode() { return Error(tx("could not decode this HEIC variant")); }
Error noImage() { return Error(tx("no image found in file")); }

struct ImageFree {
  void operator()(heif_image* i) const { heif_image_release(i); }
};

// The boxes of one ISOBMFF level in [from, to): type and body.
struct Box {
  std::uint32_t type;
  // Offsets into the whole file, not into the parent box, so they can be passed straight back to
  // boxes() to read the level below.
  std::size_t body, end;
};

// Big-endian read of up to 4 bytes; the caller must have checked that at + width lies within b.
std::uint32_t be(std::span<const std::uint8_t> b, std::size_t at, int width) {
  std::uint32_t v = 0;
  for (int i = 0; i < width; ++i) v = v << 8 | b[at + static_cast<std::size_t>(i)];
  return v;
}

// The array of 5 is four letters and the closing NUL. Going through uint8_t keeps a negative char
// from spreading its sign over the other bytes; "meta" gives 0x6D657461.
constexpr std::uint32_t fourcc(const char (&t)[5]) {
  return std::uint32_t(std::uint8_t(t[0])) << 24 | std::uint32_t(std::uint8_t(t[1])) << 16 |
         std::uint32_t(std::uint8_t(t[2])) << 8 | std::uint32_t(std::uint8_t(t[3]));
}

// Stops at the first box that does not fit its level and returns those before it, so damaged input
// gives a shorter list, not an error.
std::vector<Box> boxes(std::span<const std::uint8_t> b, std::size_t from, std::size_t to) {
  std::vector<Box> out;
  while (from + 8 <= to) {
    std::uint64_t size = be(b, from, 4);
    std::size_t head = 8;
    // A size of 1 means the real size follows the type as 64 bits, which makes the header 16 bytes
    // long.
    if (size == 1) {
      if (from + 16 > to) break;
      size = std::uint64_t(be(b, from + 8, 4)) << 32 | be(b, from + 12, 4);
      head = 16;
    } else if (size == 0) {
      // A size of 0 means the box runs to the end of its level.
      size = to - from;
    }
    // Compared with the room left, since from + size could overflow for a huge 64-bit size. A size
    // below the header's would also keep the loop from moving past the header.
    if (size < head || size > to - from) break;
    out.push_back({be(b, from + 4, 4), from + head, from + static_cast<std::size_t>(size)});
    from += static_cast<std::size_t>(size);
  }
  return out;
}

// libheif 1.15 aborts on an assertion when an image is derived (`dimg`) from
// an item that is missing or is no image it knows: such files are refused
// before libheif decodes them. Anything this reader cannot follow is left to
// libheif, which refuses it with an error of its own.
bool derivedFromKnownImages(std::span<const std::uint8_t> b) {
  for (const Box& meta : boxes(b, 0, b.size())) {
    if (meta.type != fourcc("meta") || meta.body + 4 > meta.end) continue;
    // Types and references are gathered first and compared after the loop, as iref may come before
    // iinf.
    std::map<std::uint32_t, std::uint32_t> itemTypes;
    std::vector<std::uint32_t> derivedFrom;
    for (const Box& box : boxes(b, meta.body + 4, meta.end)) {
      if (box.body + 4 > box.end) continue;
      const int version = b[box.body];
      if (box.type == fourcc("iinf")) {
        const std::size_t first = box.body + 4 + (version == 0 ? 2 : 4);
        // The entry count ahead of the entries can reach past a short box; the clamp then gives an
        // empty range.
        for (const Box& infe : boxes(b, std::min(first, box.end), box.end)) {
          const int v = infe.body < infe.end ? b[infe.body] : 0;
          // The type follows version and flags, the item id and a 2-byte protection index: with
          // the body at 100 it is at 108 for version 2 and at 110 for version 3.
          const std::size_t idWidth = v == 3 ? 4 : 2, typeAt = infe.body + 4 + idWidth + 2;
          if (infe.type != fourcc("infe") || v < 2 || typeAt + 4 > infe.end) continue;
          itemTypes[be(b, infe.body + 4, static_cast<int>(idWidth))] = be(b, typeAt, 4);
        }
      } else if (box.type == fourcc("iref")) {
        const int width = version == 0 ? 2 : 4;
        for (const Box& ref : boxes(b, box.body + 4, box.end)) {
          if (ref.type != fourcc("dimg")) continue;
          // Steps over the id of the derived item; only the ids it is made from matter here.
          std::size_t at = ref.body + static_cast<std::size_t>(width);
          if (at + 2 > ref.end) continue;
          const std::uint32_t count = be(b, at, 2);
          at += 2;
          // The count comes from the file, so the box's end bounds the loop as well.
          for (std::uint32_t i = 0; i < count && at + static_cast<std::size_t>(width) <= ref.end; ++i, at += static_cast<std::size_t>(width))
            derivedFrom.push_back(be(b, at, width));
        }
      }
    }
    for (std::uint32_t id : derivedFrom) {
      auto it = itemTypes.find(id);
      // An infe entry skipped above counts as missing too, so a reference to it refuses the file.
      if (it == itemTypes.end()) return false;
      const std::uint32_t t = it->second;
      if (t != fourcc("hvc1") && t != fourcc("av01") && t != fourcc("grid") && t != fourcc("iden") &&
          t != fourcc("iovl") && t != fourcc("jpeg"))
        return false;
    }
  }
  return true;
}

}  // namespace

HeifFile::HeifFile(std::span<const std::uint8_t> bytes) : context_(nullptr) {
  if (!derivedFromKnownImages(bytes)) throw cannotDecode();
  context_ = heif_context_alloc();
  if (!context_) throw noImage();
  heif_error e = heif_context_read_from_memory_without_copy(context_, bytes.data(), bytes.size(), nullptr);
  const int count = e.code == heif_error_Ok ? heif_context_get_number_of_top_level_images(context_) : 0;
  if (count <= 0) {
    // The destructor does not run when the constructor throws, so the context is freed here.
    heif_context_free(context_);
    throw noImage();
  }
  ids_.resize(static_cast<size_t>(count));
  // Trims the list to the number of ids libheif really wrote.
  ids_.resize(static_cast<size_t>(heif_context_get_list_of_top_level_image_IDs(context_, ids_.data(), count)));
}

HeifFile::~HeifFile() { heif_context_free(context_); }

void HeifFile::HandleFree::operator()(heif_image_handle* h) const { heif_image_handle_release(h); }

namespace {

using Handle = std::unique_ptr<heif_image_handle, HeifFile::HandleFree>;

void checkSize(const Handle& handle, double maxMegapixels) {
  // A negative size would turn into a huge one when cast to unsigned; it counts as 0 instead.
  pictures::checkPictureSize(static_cast<std::uint64_t>(std::max(0, heif_image_handle_get_width(handle.get()))),
                             static_cast<std::uint64_t>(std::max(0, heif_image_handle_get_height(handle.get()))),
                             maxMegapixels);
}

Surface decoded(heif_context* context, const Handle& handle) {
  // libheif decodes a grid to the size its own grid record gives, which a
  // file can set far above the size it declares (16 × 8 declared, 20020 ×
  // 26725 decoded, from 1.5 KB): no side may come out much longer than
  // declared.
  heif_context_set_maximum_image_size_limit(
      context, std::max(heif_image_handle_get_width(handle.get()), heif_image_handle_get_height(handle.get())) + 1024);
  heif_image* rawImage = nullptr;
  if (heif_decode_image(handle.get(), &rawImage, heif_colorspace_RGB, heif_chroma_interleaved_RGBA, nullptr).code !=
      heif_error_Ok)
    throw cannotDecode();
  // Owns the pixels rgba points into, so it must live until the surface is made.
  std::unique_ptr<heif_image, ImageFree> image(rawImage);
  int stride = 0;
  const std::uint8_t* rgba = heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
  const int w = heif_image_get_width(image.get(), heif_channel_interleaved);
  const int h = heif_image_get_height(image.get(), heif_channel_interleaved);
  if (!rgba || w <= 0 || h <= 0 || heif_image_get_bits_per_pixel_range(image.get(), heif_channel_interleaved) != 8)
    throw cannotDecode();
  return surfaceFromRgba(rgba, w, h, stride, heif_image_is_premultiplied_alpha(image.get()) != 0);
}

}  // namespace

Handle HeifFile::handle(int index) const {
  if (index < 0 || index >= images()) throw cannotDecode();
  heif_image_handle* raw = nullptr;
  if (heif_context_get_image_handle(context_, ids_[static_cast<size_t>(index)], &raw).code != heif_error_Ok)
    throw cannotDecode();
  return Handle(raw);
}

Surface HeifFile::image(int index, double maxMegapixels) const {
  const Handle image = handle(index);
  checkSize(image, maxMegapixels);
  return decoded(context_, image);
}

Surface HeifFile::imageAtLeast(int index, int side, double maxMegapixels) const {
  const Handle image = handle(index);
  checkSize(image, maxMegapixels);
  const int count = heif_image_handle_get_number_of_thumbnails(image.get());
  // Looks at no more than 16 thumbnails, whatever number the file gives.
  std::vector<heif_item_id> ids(static_cast<size_t>(std::clamp(count, 0, 16)));
  ids.resize(static_cast<size_t>(
      heif_image_handle_get_list_of_thumbnail_IDs(image.get(), ids.data(), static_cast<int>(ids.size()))));
  // libheif turns each thumbnail by its own transforms; one that a file
  // leaves unturned while its image is turned has the other shape, and is
  // passed over.
  const int w = heif_image_handle_get_width(image.get()), h = heif_image_handle_get_height(image.get());
  Handle best;
  // Starting from the image's own longer side, only a smaller thumbnail can win. For a 4000 × 3000
  // image and side 300, thumbnails of 160, 320 and 640 in the same shape give the 320 one: 160 is
  // too small, and 640 is not below 320.
  int bestLonger = std::max(w, h);
  for (heif_item_id id : ids) {
    heif_image_handle* raw = nullptr;
    if (heif_image_handle_get_thumbnail(image.get(), id, &raw).code != heif_error_Ok) continue;
    Handle thumb(raw);
    const int tw = heif_image_handle_get_width(thumb.get()), th = heif_image_handle_get_height(thumb.get());
    const int longer = std::max(tw, th);
    if (pictures::sameShape(tw, th, w, h) && longer >= side && longer < bestLonger) {
      best = std::move(thumb);
      bestLonger = longer;
    }
  }
  if (best) {
    // A thumbnail that does not decode is no reason to refuse the image.
    try {
      return decoded(context_, best);
    } catch (const Error&) {
    }
  }
  return decoded(context_, image);
}

}  // namespace qf::native
