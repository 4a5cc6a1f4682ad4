/*
 * Checks the camera data reader from whole files down to single damaged fields. Expected dates are
 * written as civil times and turned into milliseconds by utcMs, while inUtc plays the part of the
 * shell's time zone. Fixture photos cover the sound cases; Sample builds a valid block and records
 * where its entries lie, so that a case can spoil one field, and inJpeg wraps the result because
 * exifDate reads only JPEGs. The later tests cut and scramble bytes, where the exact answer is
 * open, and check that results stay within a permitted set.
 */
#include "engine/pictures/exif.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/pictures/exif_block.h"

namespace qf::pictures {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A file that cannot be opened fails the expectation but does not stop the test, which goes on
// with an empty vector.
Bytes fixture(const std::string& name) {
  std::ifstream in(std::string(QF_FIXTURE_DIR) + "/photos/" + name, std::ios::binary);
  EXPECT_TRUE(in.good()) << name;
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Milliseconds of a UTC civil time, by days-from-civil arithmetic.
long long utcMs(int y, int m, int d, int hh, int mm, int ss) {
  // The year is counted from March, which puts the leap day last; January and February belong to
  // the year before.
  y -= m <= 2;
  // An era is 400 years, or 146097 days. Taking 399 from a negative year makes the division round
  // down instead of towards zero.
  long long era = (y >= 0 ? y : y - 399) / 400;
  long long yoe = y - era * 400;
  // Days since 1 March. For 5 June the month index is 3, (153 * 3 + 2) / 5 = 92 days for March to
  // May, and 4 more make 96.
  long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 719468 moves day 0 from 1 March of year 0 to 1 January 1970. For that date era is 4 and doe is
  // 135080, so 584388 + 135080 - 719468 = 0.
  long long days = era * 146097 + doe - 719468;
  return ((days * 24 + hh) * 60 + mm) * 60000LL + ss * 1000LL;
}

// Most cases read camera clocks as if they were in UTC.
long long inUtc(const WallClock& c) { return utcMs(c.year, c.month, c.day, c.hour, c.minute, c.second); }

// A little-endian TIFF block written by hand, for the damaged kinds no
// camera writes.
struct TiffBlock {
  // The header ends with IFD0's offset, 8, so the first directory must be written straight after
  // it.
  Bytes b{'I', 'I', 42, 0, 8, 0, 0, 0};
  void u16(unsigned v) { b.insert(b.end(), {std::uint8_t(v), std::uint8_t(v >> 8)}); }
  void u32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(v >> (8 * i)));
  }
  // The value always takes four bytes. A short such as orientation 6 still reads correctly, since
  // little-endian order puts it in the first two.
  void entry(unsigned tag, unsigned type, std::uint32_t count, std::uint32_t value) {
    u16(tag), u16(type), u32(count), u32(value);
  }
  // The closing NUL counts in the entry: a date of 19 characters has a count of 20.
  void text(const std::string& s) { b.insert(b.end(), s.begin(), s.end()), b.push_back(0); }
  // Overwrites in place without changing the size, so offsets recorded earlier stay valid.
  void set32(size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = std::uint8_t(v >> (8 * i));
  }
};

Bytes inJpeg(const Bytes& tiff) {
  Bytes j{0xFF, 0xD8, 0xFF, 0xE1};
  // The segment length covers its own 2 bytes, the 6 of "Exif\0\0" and the block. It is stored in
  // two bytes, so the block can have at most 65527.
  size_t length = 2 + 6 + tiff.size();
  j.push_back(std::uint8_t(length >> 8));
  j.push_back(std::uint8_t(length));
  j.insert(j.end(), {'E', 'x', 'i', 'f', 0, 0});
  j.insert(j.end(), tiff.begin(), tiff.end());
  // A scan header ends the segment walk. These six bytes still count as readable block, since a
  // JPEG's block runs on to the end of the file. An IFD0 offset on the sample's last byte
  // therefore reads a count from 0 and 0xFF, 65280 entries, and finds no room for even one.
  j.insert(j.end(), {0xFF, 0xDA, 0, 2, 0xFF, 0xD9});
  return j;
}

// IFD0 at 8: orientation, DateTime (text at `textAt`) and an Exif pointer;
// the Exif IFD holds DateTimeOriginal. Offsets are patched by the cases.
struct Sample {
  TiffBlock t;
  // Entries start at 10, 22 and 34 in IFD0 and at 52 in the Exif IFD, which begins at 50. Within
  // an entry the count is at + 4 and the value at + 8; exifPointerEntry + 12 is 46, where IFD0
  // stores the offset of the next directory.
  size_t orientationEntry, dateTimeEntry, exifPointerEntry, exifIfd, originalEntry;
  Sample() {
    t.u16(3);
    orientationEntry = t.b.size(), t.entry(0x0112, 3, 1, 6);
    dateTimeEntry = t.b.size(), t.entry(0x0132, 2, 20, 0);
    exifPointerEntry = t.b.size(), t.entry(0x8769, 4, 1, 0);
    t.u32(0);
    exifIfd = t.b.size();
    t.u16(1);
    originalEntry = t.b.size(), t.entry(0x9003, 2, 20, 0);
    t.u32(0);
    // The pointers were written as 0 because their targets had no place yet. Each text offset is
    // taken just before its text is appended.
    t.set32(exifPointerEntry + 8, std::uint32_t(exifIfd));
    t.set32(dateTimeEntry + 8, std::uint32_t(t.b.size()));
    t.text("2011:11:11 11:11:11");
    t.set32(originalEntry + 8, std::uint32_t(t.b.size()));
    t.text("2012:12:12 12:12:12");
  }
};

TEST(Exif, FixturesGiveDateAndOrientation) {
  struct Case {
    const char* file;
    int orientation;
    long long date;
  } cases[] = {
      {"orient-1.jpg", 1, utcMs(2021, 6, 5, 14, 3, 21)},  {"orient-2.jpg", 2, utcMs(2021, 6, 5, 14, 3, 22)},
      {"orient-3.jpg", 3, utcMs(2021, 6, 5, 14, 3, 23)},  {"orient-4.jpg", 4, utcMs(2021, 6, 5, 14, 3, 24)},
      {"orient-5.jpg", 5, utcMs(2021, 6, 5, 14, 3, 25)},  {"orient-6.jpg", 6, utcMs(2021, 6, 5, 14, 3, 26)},
      {"orient-7.jpg", 7, utcMs(2021, 6, 5, 14, 3, 27)},  {"orient-8.jpg", 8, utcMs(2021, 6, 5, 14, 3, 28)},
      {"bigendian.jpg", 6, utcMs(2020, 2, 29, 23, 59, 58)}, {"datetime-only.jpg", 1, utcMs(2019, 3, 4, 5, 6, 7)},
      {"digitized.jpg", 1, utcMs(2018, 8, 8, 8, 8, 8)},  {"year1900.jpg", 1, 0},
      {"truncated.jpg", 6, utcMs(2021, 6, 5, 14, 3, 26)}, {"empty.jpg", 1, 0},
      {"notes.jpg", 1, 0},
      // Other kinds carry an orientation for their decoders, but the date
      // rule reads JPEGs only.
      {"orient-6.png", 6, 0}, {"orient-6.webp", 6, 0}, {"orient-6.heic", 6, 0}, {"two-pages.tif", 6, 0},
  };
  // The two calls take different paths: exifOrientation reads leniently in whatever container it
  // finds, exifDate strictly and in JPEGs only.
  for (const auto& c : cases) {
    auto bytes = fixture(c.file);
    EXPECT_EQ(exifOrientation(bytes), c.orientation) << c.file;
    EXPECT_EQ(exifDate(bytes, inUtc), c.date) << c.file;
  }
}

TEST(Exif, OtherContainersCarryTheSameCameraData) {
  for (auto file : {"orient-6.png", "orient-6.webp", "orient-6.heic"}) {
    auto bytes = fixture(file);
    // Going through findExifBlock and readExif shows that the date text is there, even though
    // exifDate gives 0 for these kinds.
    auto info = readExif(findExifBlock(bytes));
    ASSERT_TRUE(info) << file;
    EXPECT_EQ(info->dateOriginal, "2021:06:05 14:03:26") << file;
  }
  auto tiff = fixture("two-pages.tif");
  auto info = readExif(findExifBlock(tiff));
  ASSERT_TRUE(info);
  // Only directories in IFD0's chain count; an Exif directory would not add to the number.
  EXPECT_EQ(info->directories, 2);
  EXPECT_EQ(dateText(*info), "2016:05:04 03:02:01");
}

TEST(Exif, DatesAreReadThroughTheLocalClock) {
  // A zone two hours ahead of UTC from April to October, one hour the rest of the year.
  const LocalTime paris = [](const WallClock& c) {
    // The zone is ahead of UTC, so its offset is taken away: 14:03:21 in June becomes 12:03:21
    // UTC.
    return inUtc(c) - (c.month >= 4 && c.month <= 10 ? 2 : 1) * 3600000LL;
  };
  EXPECT_EQ(exifDate(fixture("orient-1.jpg"), paris), utcMs(2021, 6, 5, 12, 3, 21));     // summer: UTC+2
  EXPECT_EQ(exifDate(fixture("datetime-only.jpg"), paris), utcMs(2019, 3, 4, 4, 6, 7));  // winter: UTC+1
}

TEST(Exif, DateTextForms) {
  // The cases stand on both sides of each rule: 1901 is the first year accepted, and the short
  // text has 16 characters of the 19 needed. The one made of blanks has its colons in the right
  // places and fails only because blanks are not digits.
  struct Case {
    const char* text;
    long long ms;
  } cases[] = {
      {"2021:06:05 14:03:21", utcMs(2021, 6, 5, 14, 3, 21)},
      {"2021:06:05 14:03:21.123+02:00", utcMs(2021, 6, 5, 14, 3, 21)},  // only the start counts
      {"1901:01:01 00:00:00", utcMs(1901, 1, 1, 0, 0, 0)},
      {"1900:12:31 23:59:59", 0},
      {"0000:00:00 00:00:00", 0},
      {"    :  :     :  :  ", 0},
      {"2021-06-05 14:03:21", 0},
      {"2021:13:05 14:03:21", 0},
      {"2021:06:05 24:00:00", 0},
      {"2021:06:05 14:03", 0},
      {"", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(exifDateText(c.text, inUtc), c.ms) << c.text;
}

// A cut inside the Exif directory leaves its entries unread, and the date
// falls back to DateTime, as it does for a camera that never wrote one.
TEST(Exif, EveryCutOfAFileReadsWholeOrFallsBack) {
  for (auto file : {"orient-6.jpg", "bigendian.jpg", "orient-6.png", "orient-6.webp", "orient-6.heic",
                    "two-pages.tif"}) {
    auto whole = fixture(file);
    long long date = exifDate(whole, inUtc);
    auto info = readExif(findExifBlock(whole));
    ASSERT_TRUE(info) << file;
    // A file whose DateTime is missing gives 0 here, which the check below allows anyway.
    long long fallback = exifDateText(info->dateTime, inUtc);
    // Starts from the empty file and stops one byte short of the whole one.
    for (size_t n = 0; n < whole.size(); ++n) {
      // A copy of exactly n bytes, so a read past them is a read past the heap block.
      Bytes cut(whole.begin(), whole.begin() + static_cast<long>(n));
      long long d = exifDate(cut, inUtc);
      // 0 means a value pointed past the cut or no text was reached, and the fallback means the
      // Exif entries were lost but DateTime survived. Any other number would be a date made from
      // the wrong bytes.
      EXPECT_TRUE(d == 0 || d == date || d == fallback) << file << " cut at " << n;
      int o = exifOrientation(cut);
      // All these files store orientation 6; a cut before that entry is complete leaves the
      // default of 1.
      EXPECT_TRUE(o == 1 || o == 6) << file << " cut at " << n;
    }
  }
}

TEST(Exif, DamagedBlocksNeverReadOutside) {
  const long long original = utcMs(2012, 12, 12, 12, 12, 12);
  const long long changed = utcMs(2011, 11, 11, 11, 11, 11);
  {
    // The undamaged sample must give its date, or the zeros expected below would prove nothing.
    Sample s;
    EXPECT_EQ(exifDate(inJpeg(s.t.b), inUtc), original);
  }
  // Date and orientation part ways because exifDate is strict and exifOrientation is not: a text
  // offset past the end makes the date 0 while the orientation stays 6. An Exif pointer back to
  // IFD0 is no fault, only a directory already seen, so the date falls back to DateTime. A text
  // count of 1 is just the NUL, an empty text, and falls back too.
  struct Case {
    const char* what;
    void (*damage)(Sample&);
    long long date;
    int orientation;
  } cases[] = {
      {"IFD0 past the end", [](Sample& s) { s.t.set32(4, 0xFFFFFFF0u); }, 0, 1},
      {"IFD0 inside the header's last bytes", [](Sample& s) { s.t.set32(4, std::uint32_t(s.t.b.size() - 1)); }, 0, 1},
      {"Exif IFD past the end", [](Sample& s) { s.t.set32(s.exifPointerEntry + 8, 0xFFFFFFFFu); }, 0, 6},
      {"Exif IFD is IFD0", [](Sample& s) { s.t.set32(s.exifPointerEntry + 8, 8); }, changed, 6},
      {"text offset past the end", [](Sample& s) { s.t.set32(s.originalEntry + 8, 0x7FFFFFF0u); }, 0, 6},
      {"huge text count", [](Sample& s) { s.t.set32(s.originalEntry + 4, 0xFFFFFFFFu); }, 0, 6},
      {"text running off the end", [](Sample& s) { s.t.set32(s.originalEntry + 4, 4000); }, 0, 6},
      {"entry count far above the entries",
       [](Sample& s) {
         // The count becomes 65535 and the block is cut to 27 bytes. The second entry, at 22, then
         // has 5 bytes of its own and the 6 that inJpeg adds, 11 in all and one short of an entry.
         // Orientation has been read by then, but no date.
         s.t.b[8] = 0xFF, s.t.b[9] = 0xFF;
         s.t.b.resize(s.orientationEntry + 12 + 5);  // one whole entry, then part of one
       },
       0, 6},
      {"empty original date falls back",
       [](Sample& s) { s.t.set32(s.originalEntry + 4, 1); }, changed, 6},
      {"orientation out of range", [](Sample& s) { s.t.set32(s.orientationEntry + 8, 9); }, original, 1},
      {"IFD0's chain loops on itself", [](Sample& s) { s.t.set32(s.exifPointerEntry + 12, 8); }, original, 6},
  };
  for (const auto& c : cases) {
    Sample s;
    c.damage(s);
    auto jpeg = inJpeg(s.t.b);
    EXPECT_EQ(exifDate(jpeg, inUtc), c.date) << c.what;
    EXPECT_EQ(exifOrientation(jpeg), c.orientation) << c.what;
  }

  // Chains that loop through several directories end, each counted once.
  for (std::uint32_t back : {8u, 0u}) {
    Sample s;
    // The new directory goes at the end of the block, so the offsets already stored in the sample
    // still hold.
    auto ifd1 = std::uint32_t(s.t.b.size());
    s.t.u16(1);
    s.t.entry(0x0100, 3, 1, 2);
    s.t.u32(back ? back : ifd1);  // back to IFD0, or to itself
    s.t.set32(s.exifPointerEntry + 12, ifd1);
    auto info = readExif(s.t.b);
    ASSERT_TRUE(info);
    // IFD0 and the added directory; the walk stops at the first offset it has visited before.
    EXPECT_EQ(info->directories, 2);
    // The strict reading does not follow the chain, so a loop there leaves the date alone.
    EXPECT_EQ(exifDate(inJpeg(s.t.b), inUtc), original);
  }
}

TEST(Exif, DamagedSegmentsAndContainersFindNothing) {
  // Each length here is a trap for the walkers. A zero-length segment moves on by only two bytes
  // and lands on a byte that is no marker, 0xFFFF takes the JPEG walk past the end, and the 64-bit
  // box size of all ones would wrap if it were added to an offset.
  struct Case {
    const char* what;
    Bytes bytes;
  } cases[] = {
      {"zero-length segments", {0xFF, 0xD8, 0xFF, 0xE0, 0, 0, 0xFF, 0xE0, 0, 0, 0xFF, 0xE0, 0, 0, 0, 0, 0, 0}},
      {"segment longer than the file", {0xFF, 0xD8, 0xFF, 0xE0, 0xFF, 0xFF, 'E', 'x', 'i', 'f', 0, 0, 'I', 'I'}},
      {"Exif after the scan", {0xFF, 0xD8, 0xFF, 0xDA, 0, 2, 0xFF, 0xE1, 0, 16, 'E', 'x', 'i', 'f', 0, 0, 'I', 'I',
                               42, 0, 8, 0, 0, 0}},
      {"PNG chunk longer than the file",
       {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0x7F, 0xFF, 0xFF, 0xFF, 'e', 'X', 'I', 'f', 'I', 'I', 42, 0}},
      {"WebP chunk longer than the file",
       {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'E', 'B', 'P', 'E', 'X', 'I', 'F', 0xF0, 0xFF, 0xFF, 0xFF, 'I', 'I'}},
      {"HEIF box claiming more than the file",
       {0, 0, 0, 16, 'f', 't', 'y', 'p', 'h', 'e', 'i', 'c', 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 'm', 'e', 't', 'a'}},
      {"HEIF large box size", {0, 0, 0, 16, 'f', 't', 'y', 'p', 'h', 'e', 'i', 'c', 0, 0, 0, 0, 0, 0, 0, 1, 'm', 'e',
                               't', 'a', 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(findExifBlock(c.bytes).empty()) << c.what;
    EXPECT_EQ(exifDate(c.bytes, inUtc), 0) << c.what;
    EXPECT_EQ(exifOrientation(c.bytes), 1) << c.what;
  }
}

TEST(Exif, ScrambledFilesStayInside) {
  // Flipped bytes in real files reach the odd corners (offsets, counts, box
  // sizes) the hand-made cases do not; run under a sanitizer this shows any
  // read outside the bytes.
  std::uint32_t seed = 12345;
  // A fixed seed and wrapping unsigned arithmetic give the same sequence on each run, so a failure
  // can be repeated.
  auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
  for (auto file : {"orient-6.jpg", "bigendian.jpg", "orient-6.png", "orient-6.webp", "orient-6.heic",
                    "two-pages.tif"}) {
    auto whole = fixture(file);
    for (int round = 0; round < 3000; ++round) {
      Bytes b = whole;
      int flips = 1 + next() % 4;
      // The new value is drawn before the position, as an assignment evaluates its right side
      // first. Two flips may hit the same byte.
      for (int k = 0; k < flips; ++k) b[next() % b.size()] = std::uint8_t(next() >> 24);
      // Dropping 0 to 7 bytes from the end joins a cut to the flips.
      b.erase(b.end() - static_cast<long>(next() % 8), b.end());
      int o = exifOrientation(b);
      // A flip may land on the orientation itself, so only the range can be checked; the date may
      // be any number and is read just for its memory accesses.
      EXPECT_TRUE(o >= 1 && o <= 8);
      (void)exifDate(b, inUtc);
    }
  }
}

}  // namespace
}  // namespace qf::pictures
