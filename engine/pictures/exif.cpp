#include "engine/pictures/exif.h"

#include <algorithm>
#include <vector>

#include "engine/pictures/byte_view.h"
#include "engine/pictures/exif_block.h"

namespace qf::pictures {

namespace {

constexpr size_t maxText = 64;
// IFD0's chain is one directory per page; no real file has more than this,
// and a chain that long is most likely a loop through fresh offsets.
constexpr int maxDirectories = 1024;

constexpr std::uint16_t tagOrientation = 0x0112;
constexpr std::uint16_t tagDateTime = 0x0132;
constexpr std::uint16_t tagExifIfd = 0x8769;
constexpr std::uint16_t tagDateOriginal = 0x9003;
constexpr std::uint16_t tagDateDigitized = 0x9004;
constexpr std::uint16_t typeShort = 3;

// One pass over a TIFF-shaped block. In strict mode any value that points
// outside the block spoils the whole reading (the date rule wants "unknown"
// then); otherwise such a value is simply left out.
class TiffParser {
 public:
  TiffParser(ByteView block, bool strict) : b_(block), strict_(strict) {}

  std::optional<ExifInfo> run() {
    auto mark = b_.u8(0);
    if (!mark) return std::nullopt;
    le_ = b_.matches(0, "II");
    auto ifd0 = b_.u32(4, le_);
    if (!ifd0) return std::nullopt;
    ExifInfo info;
    std::optional<std::uint32_t> exifIfd;
    auto next = directory(*ifd0, [&](size_t e, std::uint16_t tag, std::uint16_t type, std::uint32_t count) {
      if (tag == tagOrientation) {
        std::optional<std::uint32_t> v = b_.u32(e + 8, le_);
        if (type == typeShort) {
          auto s = b_.u16(e + 8, le_);
          v = s ? std::optional<std::uint32_t>(*s) : std::nullopt;
        }
        if (v && *v >= 1 && *v <= 8) info.orientation = static_cast<int>(*v);
      } else if (tag == tagDateTime) {
        info.dateTime = text(e, count);
      } else if (tag == tagExifIfd) {
        exifIfd = b_.u32(e + 8, le_);
      }
    });
    if (failed_ || !next) return std::nullopt;
    visited_.push_back(*ifd0);
    info.directories = 1;

    if (exifIfd && !seen(*exifIfd)) {
      visited_.push_back(*exifIfd);
      auto done = directory(*exifIfd, [&](size_t e, std::uint16_t tag, std::uint16_t, std::uint32_t count) {
        if (tag == tagDateOriginal) info.dateOriginal = text(e, count);
        if (tag == tagDateDigitized) info.dateDigitized = text(e, count);
      });
      if (strict_ && (failed_ || !done)) return std::nullopt;
    }

    // The date rule reads two directories and nothing else, so a broken
    // chain must not spoil it; only the lenient reading counts pages.
    if (!strict_) {
      std::uint32_t at = *next;
      while (at != 0 && info.directories < maxDirectories && !seen(at)) {
        visited_.push_back(at);
        auto after = directory(at, [](size_t, std::uint16_t, std::uint16_t, std::uint32_t) {});
        if (!after) break;
        ++info.directories;
        at = *after;
      }
    }
    return info;
  }

 private:
  ByteView b_;
  bool strict_;
  bool le_ = false;
  bool failed_ = false;
  std::vector<std::uint32_t> visited_;

  bool seen(std::uint32_t at) const { return std::find(visited_.begin(), visited_.end(), at) != visited_.end(); }

  // Calls each(entry offset, tag, type, count) for the entries that lie
  // inside the block, and gives the offset of the next directory (0 when the
  // block ends before it), or nullopt when the entry count itself is outside.
  template <class Each>
  std::optional<std::uint32_t> directory(std::uint32_t at, Each each) {
    auto count = b_.u16(at, le_);
    if (!count) {
      failed_ = failed_ || strict_;
      return std::nullopt;
    }
    size_t first = size_t{at} + 2;
    for (size_t i = 0; i < *count; ++i) {
      size_t e = first + 12 * i;
      if (!b_.has(e, 12)) return 0;
      each(e, *b_.u16(e, le_), *b_.u16(e + 2, le_), *b_.u32(e + 4, le_));
    }
    return b_.u32(first + 12 * size_t{*count}, le_).value_or(0);
  }

  // A text value of `count` bytes holds count − 1 characters, inside the
  // entry when it fits in four bytes.
  std::string text(size_t entry, std::uint32_t count) {
    if (count == 0) return {};
    size_t length = count - 1;
    size_t at = entry + 8;
    if (count > 4) {
      auto offset = b_.u32(entry + 8, le_);
      if (!offset) return {};
      at = *offset;
    }
    if (!b_.has(at, length)) {
      failed_ = failed_ || strict_;
      return {};
    }
    auto part = b_.bytes().subspan(at, std::min(length, maxText));
    return std::string(part.begin(), part.end());
  }
};

int number(std::string_view s, size_t at, size_t width) {
  int v = 0;
  for (size_t i = at; i < at + width; ++i) {
    if (s[i] < '0' || s[i] > '9') return -1;
    v = v * 10 + (s[i] - '0');
  }
  return v;
}

}  // namespace

std::optional<ExifInfo> readExif(std::span<const std::uint8_t> tiff) { return TiffParser(ByteView(tiff), false).run(); }

std::string_view dateText(const ExifInfo& info) {
  if (!info.dateOriginal.empty()) return info.dateOriginal;
  if (!info.dateDigitized.empty()) return info.dateDigitized;
  return info.dateTime;
}

std::optional<WallClock> exifClock(std::string_view s) {
  if (s.size() < 19) return std::nullopt;
  for (size_t at : {4, 7, 13, 16})
    if (s[at] != ':') return std::nullopt;
  if (s[10] != ' ') return std::nullopt;
  const WallClock c{number(s, 0, 4), number(s, 5, 2), number(s, 8, 2),
                    number(s, 11, 2), number(s, 14, 2), number(s, 17, 2)};
  // Cameras without a set clock write zeros; a field out of its range is no
  // date either, however the rest reads.
  if (c.year <= 1900 || c.month < 1 || c.month > 12 || c.day < 1 || c.day > 31) return std::nullopt;
  if (c.hour < 0 || c.hour > 23 || c.minute < 0 || c.minute > 59 || c.second < 0 || c.second > 59)
    return std::nullopt;
  return c;
}

long long exifDateText(std::string_view s, const LocalTime& local) {
  const auto clock = exifClock(s);
  return clock ? local(*clock) : 0;
}

long long exifDate(std::span<const std::uint8_t> file, const LocalTime& local) {
  auto head = file.first(std::min(file.size(), exifDateBytes));
  auto header = jpegExifHeader(head);
  if (!header) return 0;
  // The segment's own length is not trusted either way: offsets count from
  // the header and reach as far as the bytes read.
  auto info = TiffParser(ByteView(head.subspan(*header)), true).run();
  return info ? exifDateText(dateText(*info), local) : 0;
}

int exifOrientation(std::span<const std::uint8_t> file) {
  auto block = findExifBlock(file);
  if (block.empty()) return 1;
  auto info = readExif(block);
  return info ? info->orientation : 1;
}

}  // namespace qf::pictures
