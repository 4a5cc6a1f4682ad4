/*
 * Locates the TIFF-shaped camera data in a picture file and returns a view into the caller's own
 * bytes, so the result lives only as long as they do. findExifBlock goes by the file's opening
 * bytes and hands over to one walker per container, which steps from record to record by their
 * stored lengths. The exact end of the data matters little to the reader, which checks offsets
 * itself, but its start must be the TIFF header, as stored offsets count from there.
 * jpegExifHeader also serves exifDate directly, which needs the offset alone.
 */
#include "engine/pictures/exif_block.h"

#include "engine/pictures/byte_view.h"

namespace qf::pictures {

namespace {

using Span = std::span<const std::uint8_t>;

// Some writers put the JPEG segment's "Exif\0\0" before the TIFF header in
// PNG and WebP chunks too.
Span withoutExifPrefix(ByteView data) {
  if (data.matches(0, std::string_view("Exif\0\0", 6))) return data.from(6).bytes();
  return data.bytes();
}

Span pngExif(ByteView b) {
  // Chunks follow the 8-byte signature. Each spends 12 bytes besides its data: length, type and a
  // closing CRC.
  size_t p = 8;
  while (b.has(p, 12)) {
    std::uint32_t length = *b.u32(p, false);
    // The extra 4 is the CRC, so a chunk cut before its very end is not used.
    if (!b.has(p + 8, size_t{length} + 4)) break;
    if (b.matches(p + 4, "eXIf")) return withoutExifPrefix(b.sub(p + 8, length));
    if (b.matches(p + 4, "IEND")) break;
    p += 12 + size_t{length};
  }
  return {};
}

Span webpExif(ByteView b) {
  size_t p = 12;
  while (b.has(p, 8)) {
    std::uint32_t length = *b.u32(p + 4, true);
    if (!b.has(p + 8, length)) break;
    if (b.matches(p, "EXIF")) return withoutExifPrefix(b.sub(p + 8, length));
    // RIFF pads odd chunks to an even length without counting the pad: a length of 5 moves on by 8
    // + 5 + 1 = 14.
    p += 8 + size_t{length} + (length & 1);
  }
  return {};
}

// ISO media boxes in [from, to): each(type offset, body, end); each returns
// true to stop. A box that claims more than its parent holds ends the walk.
template <class Each>
void boxes(const ByteView& b, size_t from, size_t to, Each each) {
  size_t at = from;
  while (at < to && b.has(at, 8)) {
    std::uint64_t size = *b.u32(at, false);
    size_t header = 8;
    // Size 1 means a 64-bit size follows the type, and size 0 means the box runs to the end of its
    // parent.
    if (size == 1) {
      auto large = b.beN(at + 8, 8);
      if (!large) return;
      size = *large;
      header = 16;
    } else if (size == 0) {
      size = to - at;
    }
    // A size below the header would stall the walk or step into the same box. Comparing with to -
    // at, rather than adding to at, keeps a huge 64-bit size from wrapping.
    if (size < header || size > to - at) return;
    if (each(at + 4, at + header, at + static_cast<size_t>(size))) return;
    at += static_cast<size_t>(size);
  }
}

Span heifExif(ByteView b) {
  size_t metaBody = 0, metaEnd = 0;
  boxes(b, 0, b.size(), [&](size_t type, size_t body, size_t end) {
    if (!b.matches(type, "meta")) return false;
    metaBody = body + 4;  // a full box: version and flags first
    metaEnd = end;
    return true;
  });
  // A box found has an end of at least 8, so 0 can stand for "no meta box".
  if (metaEnd == 0) return {};

  std::optional<std::uint32_t> exifItem;
  size_t ilocBody = 0, ilocEnd = 0;
  // iinf gives the id of the Exif item and iloc says where items lie. They may come in either
  // order, so iloc is only remembered here and read afterwards.
  boxes(b, metaBody, metaEnd, [&](size_t type, size_t body, size_t end) {
    if (b.matches(type, "iloc")) {
      ilocBody = body;
      ilocEnd = end;
    } else if (b.matches(type, "iinf")) {
      auto version = b.u8(body);
      if (!version) return false;
      size_t entries = body + 4 + (*version == 0 ? 2 : 4);
      boxes(b, entries, end, [&](size_t infeType, size_t infe, size_t) {
        auto v = b.u8(infe);
        // Entries before version 2 carry no four-letter item type to compare.
        if (!b.matches(infeType, "infe") || !v || *v < 2) return false;
        size_t at = infe + 4;
        auto id = *v == 2 ? b.beN(at, 2) : b.beN(at, 4);
        at += *v == 2 ? 2 : 4;
        if (id && b.matches(at + 2, "Exif")) {
          exifItem = static_cast<std::uint32_t>(*id);
          return true;
        }
        return false;
      });
    }
    return false;
  });
  if (!exifItem || ilocEnd == 0) return {};

  // Starting the view at 0 keeps offsets counted from the file while reads stop at the end of
  // iloc.
  ByteView iloc = b.sub(0, ilocEnd);
  auto version = iloc.u8(ilocBody);
  auto sizes = iloc.u8(ilocBody + 4);
  auto sizes2 = iloc.u8(ilocBody + 5);
  if (!version || !sizes || !sizes2 || *version > 2) return {};
  // Field widths are packed two to a byte: 0x48 means 4-byte offsets and 8-byte lengths.
  size_t offsetSize = *sizes >> 4, lengthSize = *sizes & 15, baseSize = *sizes2 >> 4;
  size_t indexSize = *version >= 1 ? (*sizes2 & 15) : 0;
  size_t idSize = *version < 2 ? 2 : 4;
  size_t at = ilocBody + 6;
  auto itemCount = iloc.beN(at, idSize);
  if (!itemCount) return {};
  at += idSize;
  for (std::uint64_t item = 0; item < *itemCount; ++item) {
    auto id = iloc.beN(at, idSize);
    if (!id) return {};
    at += idSize;
    std::uint64_t method = 0;
    if (*version >= 1) {
      auto m = iloc.beN(at, 2);
      if (!m) return {};
      method = *m & 15;
      at += 2;
    }
    at += 2;  // data reference index
    auto base = iloc.beN(at, baseSize);
    at += baseSize;
    auto extents = iloc.beN(at, 2);
    if (!base || !extents) return {};
    at += 2;
    // Extents of other items are stepped through too, because the next item begins right after
    // them.
    for (std::uint64_t x = 0; x < *extents; ++x) {
      at += indexSize;
      auto offset = iloc.beN(at, offsetSize);
      at += offsetSize;
      auto length = iloc.beN(at, lengthSize);
      at += lengthSize;
      if (!offset || !length) return {};
      // Only items stored in the file itself (not in an idat box or split
      // across extents) are read; cameras write Exif as one piece.
      if (*id != *exifItem || x != 0) continue;
      if (method != 0) return {};
      std::uint64_t start = *base + *offset;
      // The first test catches a 64-bit sum that wrapped round, the second a start past the file.
      if (start < *base || start > b.size()) return {};
      std::uint64_t size = *length == 0 ? b.size() - start : *length;
      ByteView payload = b.sub(static_cast<size_t>(start), static_cast<size_t>(size));
      // The item opens with a 4-byte distance to the TIFF header, counted from after itself. With
      // "Exif\0\0" in between it is 6, and the header lies at byte 10.
      auto tiffAt = payload.u32(0, false);
      if (!tiffAt || !payload.has(4, *tiffAt)) return {};
      return payload.from(4 + size_t{*tiffAt}).bytes();
    }
  }
  return {};
}

}  // namespace

std::optional<size_t> jpegExifHeader(Span jpeg) {
  ByteView b(jpeg);
  if (b.u8(0) != 0xFF || b.u8(1) != 0xD8) return std::nullopt;
  size_t p = 2;
  // Each step moves on by at least two bytes, so the walk ends.
  while (p <= b.size() && b.size() - p >= 11) {
    if (*b.u8(p) != 0xFF) break;
    std::uint8_t marker = *b.u8(p + 1);
    if (marker == 0xDA) break;
    // Marker 2, length 2 and "Exif\0\0" 6 make 10. The loop's demand for 11 bytes leaves at least
    // one byte at that offset.
    if (marker == 0xE1 && b.matches(p + 4, "Exif")) return p + 10;
    // The length counts its own two bytes but not the marker: a length of 16 moves on by 18.
    p += 2 + size_t{*b.u16(p + 2, false)};
  }
  return std::nullopt;
}

Span findExifBlock(Span file) {
  ByteView b(file);
  if (auto header = jpegExifHeader(file)) return file.subspan(*header);
  // The lengths are spelled out because a view made from a plain literal ends at its first NUL,
  // which would leave just "MM" to match.
  if (b.matches(0, std::string_view("II*\0", 4)) || b.matches(0, std::string_view("MM\0*", 4))) return file;
  if (b.matches(0, "\x89PNG\r\n\x1a\n")) return pngExif(b);
  if (b.matches(0, "RIFF") && b.matches(8, "WEBP")) return webpExif(b);
  if (b.matches(4, "ftyp")) return heifExif(b);
  return {};
}

}  // namespace qf::pictures
