/*
 * Checks how a file's kind is decided, first from its name and media type, then from its opening
 * bytes, and last which type is kept with a photo. The first two tests run tables, one row per
 * input with its expected answer; the byte tests share one helper that turns text into a byte
 * vector.
 */
#include "engine/pictures/file_kind.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qf::pictures {
namespace {

TEST(FileKind, ByNameThenType) {
  // The name outranks the type, so a.zine sent as application/pdf is still a project. pictureName
  // looks at the name alone: scan with image/png is a picture by kind yet false there.
  struct Case {
    const char* name;
    const char* type;
    FileKind kind;
    bool pictureName;
  } cases[] = {
      {"a.JPG", "", FileKind::picture, true},       {"a.jpeg", "", FileKind::picture, true},
      {"a.webp", "", FileKind::picture, true},      {"a.avif", "", FileKind::picture, true},
      {"a.Bmp", "", FileKind::picture, true},       {"a.gif", "", FileKind::picture, true},
      {"a.HEIC", "image/heic", FileKind::heif, true}, {"a.heif", "", FileKind::heif, true},
      {"a.tif", "image/tiff", FileKind::tiff, true}, {"a.TIFF", "", FileKind::tiff, true},
      {"a.pdf", "", FileKind::pdf, false},          {"a.zine", "application/pdf", FileKind::project, false},
      {"a.json", "", FileKind::project, false},     {"scan", "image/heif", FileKind::heif, false},
      {"scan", "image/tiff", FileKind::tiff, false}, {"scan", "application/pdf", FileKind::pdf, false},
      {"scan", "image/png", FileKind::picture, false}, {"notes.txt", "text/plain", FileKind::other, false},
      {"jpg", "", FileKind::other, false},          {"a.jpg.txt", "", FileKind::other, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(kindOf(c.name, c.type), c.kind) << c.name << " " << c.type;
    EXPECT_EQ(isPictureName(c.name), c.pictureName) << c.name;
  }
}

// A plain literal ends at its first zero byte when it becomes a string, so heads with zeros inside
// need the s suffix to arrive whole.
std::vector<std::uint8_t> bytes(std::string s) { return {s.begin(), s.end()}; }

TEST(FileKind, ByFirstBytes) {
  using namespace std::string_literals;
  // The literals break before ftyp because f is a hex digit and would be read into the escape
  // ahead of it. Two bytes of a JPEG are too few to name it, so that row expects an empty type.
  struct Case {
    std::string head;
    const char* type;
  } cases[] = {
      {"\xFF\xD8\xFF\xE0"s, "image/jpeg"},
      {"\x89PNG\r\n\x1a\n"s, "image/png"},
      {"GIF89a"s, "image/gif"},
      {"RIFF\x10\0\0\0WEBPVP8 "s, "image/webp"},
      {"BM"s + std::string(30, '\0'), "image/bmp"},
      {"II*\0"s, "image/tiff"},
      {"MM\0*"s, "image/tiff"},
      {"%PDF-1.7"s, "application/pdf"},
      {"\0\0\0\x1c" "ftypavif\0\0\0\0avifmif1"s, "image/avif"},
      {"\0\0\0\x1c" "ftypmif1\0\0\0\0mif1heic"s, "image/heic"},
      {"\0\0\0\x14" "ftypmif1\0\0\0\0mif1"s, "image/heif"},
      {"\0\0\0\x14" "ftypisom\0\0\0\0mp41"s, ""},
      {"These are my notes"s, ""},
      {""s, ""},
      {"\xFF\xD8"s, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(sniffType(bytes(c.head)), c.type) << c.head;
  EXPECT_EQ(sniffKind(bytes("\0\0\0\x14" "ftypheic\0\0\0\0mif1"s)), FileKind::heif);
  EXPECT_EQ(sniffKind(bytes("notes")), FileKind::other);
}

TEST(FileKind, KeptTypeTrustsTheBytes) {
  EXPECT_EQ(photoType(bytes("\x89PNG\r\n\x1a\n"), "image/jpeg"), "image/png");
  EXPECT_EQ(photoType(bytes("????"), "image/avif"), "image/avif");
  EXPECT_EQ(photoType(bytes("????"), "application/octet-stream"), "image/jpeg");
}

}  // namespace
}  // namespace qf::pictures
