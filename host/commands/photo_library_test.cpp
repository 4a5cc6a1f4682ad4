/*
 * Runs the photo library against a small folder tree built in a temporary directory and checks
 * which requests get a picture and which a 404. The fixture writes the photos and points the
 * environment at them, and the test body then asks for the library, refreshes it, and reads its
 * list and albums. The id taken from the list feeds a table of request paths, and a final swap of
 * a file for a link checks the folder rule again.
 */
#include "host/commands/photo_library.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "native/image_decode.h"
#include "native/photos/photo_fixture.h"

namespace qf::host {
namespace {

namespace fs = std::filesystem;

int longSide(const std::string& jpeg) {
  const auto s = native::decodeImage(
      std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(jpeg.data()), jpeg.size()));
  return std::max(cairo_image_surface_get_width(s.get()), cairo_image_surface_get_height(s.get()));
}

// The library is the process's own, so it sees the folders this test sets up
// before its first use.
class PhotoServing : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name into its argument, so the pattern has to be a writable array.
    char pattern[] = "/tmp/qf-qzp-XXXXXX";
    dir_ = fs::canonical(mkdtemp(pattern));
    fs::create_directories(dir_ / "Pictures/Trip");
    fs::create_directories(dir_ / "private");
    native::writeFixturePhoto((dir_ / "Pictures/Trip/IMG_0001.jpeg").string(),
                              {1200, 900, "2026:05:01 10:00:00", 38.7, -9.1, 6});
    native::writeFixturePhoto((dir_ / "Pictures/b.jpg").string(), {300, 200, "2026:05:02 10:00:00", {}, {}, 0});
    native::writeFixturePhoto((dir_ / "private/secret.jpg").string(), {});
    setenv("XDG_PICTURES_DIR", (dir_ / "Pictures").c_str(), 1);
    setenv("XDG_CACHE_HOME", (dir_ / "cache").c_str(), 1);
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path dir_;
};

TEST_F(PhotoServing, ServesThumbnailsAndFullPhotosOfIndexedFilesOnly) {
  PhotoLibrary& library = photoLibrary();
  EXPECT_EQ(library.access(), "authorized");
  library.refresh();
  const auto list = library.listJson();
  // The photo in "private" lies outside the pictures folder, so a count of two also shows it was
  // left out. This is an ASSERT because the lines below index both entries.
  ASSERT_EQ(list.size(), 2u);
  const std::string id = list[0].at("id");
  EXPECT_EQ(list[0].at("w"), 900) << "upright";
  EXPECT_TRUE(list[1].at("lat").is_null());
  const auto albums = library.albumsJson();
  ASSERT_EQ(albums.size(), 1u);
  EXPECT_EQ(albums[0].at("name"), "Trip");
  EXPECT_EQ(albums[0].at("items").size(), 1u);

  // Expected long sides: s=10 is raised to 64, s=5000 is cut to 1024, no s gives 320, and /f/
  // ignores s and keeps the full 1200.
  const struct {
    std::string path, query;
    int side;  // 0: refused
  } cases[] = {
      {"/t/" + id, "s=10", 64},       {"/t/" + id, "a=1&s=5000", 1024}, {"/t/" + id, "", 320},
      {"//t/" + id, "s=240", 240},    {"/f/" + id, "s=64", 1200},       {"/x/" + id, "", 0},
      {"/tt/" + id, "", 0},           {"/t/99999", "", 0},              {"/t/..%2F" + id, "", 0},
      {"/t/", "", 0},                 {"t", "", 0},
  };
  for (const auto& c : cases) {
    const PhotoAnswer a = library.answer(c.path, c.query);
    if (c.side == 0) {
      EXPECT_EQ(a.status, 404) << c.path;
      EXPECT_TRUE(a.jpeg.empty());
      continue;
    }
    ASSERT_EQ(a.status, 200) << c.path << "?" << c.query;
    EXPECT_EQ(longSide(a.jpeg), c.side) << c.path << "?" << c.query;
    EXPECT_EQ(a.name, "IMG_0001.jpg");
  }

  // A file that became a link leading out of the folders is no longer served.
  fs::remove(dir_ / "Pictures/Trip/IMG_0001.jpeg");
  fs::create_symlink(dir_ / "private/secret.jpg", dir_ / "Pictures/Trip/IMG_0001.jpeg");
  EXPECT_EQ(library.answer("/t/" + id, "").status, 404);
  EXPECT_EQ(percentEncodeName("Été 2026 (1).jpg"), "%C3%89t%C3%A9%202026%20%281%29.jpg");
}

}  // namespace
}  // namespace qf::host
