/*
 * Checks which paths count as lying inside a list of root folders, first on the path text alone
 * and then against a scratch directory with symbolic links in it, and after that how a photo turns
 * into a served JPEG. The cases are mostly tables of input and expected answer, with the input
 * printed on failure. The last test encodes fixture files at a side of 64 and looks at the first
 * bytes of what comes out.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "native/photos/photo_fixture.h"
#include "native/photos/photo_folders.h"
#include "native/photos/photo_image.h"

namespace qf::native {
namespace {

namespace fs = std::filesystem;

// A root may end in a slash or not. "/data/" takes "/data/z.jpg" but not "/database/z.jpg", and
// "/home/u/Pictures" does not take "/home/u/Pictures2/a.jpg", so a bare prefix match would fail
// here.
TEST(PhotoFolders, InsideOnAFolderBoundaryOnly) {
  const std::vector<std::string> roots{"/home/u/Pictures", "/data/"};
  const struct {
    const char* path;
    bool inside;
  } cases[] = {
      {"/home/u/Pictures", true},       {"/home/u/Pictures/a.jpg", true}, {"/home/u/Pictures/x/y/b.jpg", true},
      {"/home/u/Pictures2/a.jpg", false}, {"/home/u/Pic", false},         {"/home/u", false},
      {"/data/z.jpg", true},            {"/database/z.jpg", false},       {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(insideFolders(c.path, roots), c.inside) << c.path;
}

TEST(PhotoFolders, ResolvesLinksAndDotsBeforeTheTest) {
  char pattern[] = "/tmp/qf-serve-XXXXXX";
  // mkdtemp fills in the X's in place, hence the writable array. Making the result canonical puts
  // the root in resolved form, so a link in the temporary path itself cannot upset the comparison.
  const fs::path dir = fs::canonical(mkdtemp(pattern));
  fs::create_directories(dir / "Pictures/sub");
  fs::create_directories(dir / "private");
  writeFixturePhoto((dir / "Pictures/sub/ok.jpg").string(), {});
  writeFixturePhoto((dir / "private/secret.jpg").string(), {});
  // Both links lie under the root by name and lead out of it, one as the last part of a path and
  // the other as a folder in its middle.
  fs::create_symlink(dir / "private/secret.jpg", dir / "Pictures/link.jpg");
  fs::create_directory_symlink(dir / "private", dir / "Pictures/door");
  const std::vector<std::string> roots{(dir / "Pictures").string()};
  const struct {
    std::string path;
    bool inside;
  } cases[] = {
      {(dir / "Pictures/sub/ok.jpg").string(), true},
      {(dir / "Pictures/sub/../sub/ok.jpg").string(), true},
      {(dir / "Pictures/sub/../../private/secret.jpg").string(), false},
      {(dir / "Pictures/link.jpg").string(), false},
      {(dir / "Pictures/door/secret.jpg").string(), false},
      {(dir / "Pictures/missing.jpg").string(), false},
  };
  for (const auto& c : cases) EXPECT_EQ(resolvesInside(c.path, roots), c.inside) << c.path;
  fs::remove_all(dir);
}

TEST(PhotoImage, ThumbnailSizesAndServedNames) {
  const struct {
    const char* s;
    int size;
  } sizes[] = {{"10", 64}, {"5000", 1024}, {"", 320}, {"big", 320}, {"240", 240}, {"nan", 320}};
  // Numbers are held to 64 through 1024, and text that gives no number falls back to 320.
  for (const auto& c : sizes) EXPECT_EQ(thumbSize(c.s), c.size) << c.s;
  EXPECT_EQ(servedName("/p/IMG_0001.HEIC"), "IMG_0001.jpg");
  EXPECT_EQ(servedName("/p/scan"), "scan.jpg");
  EXPECT_EQ(servedName("/p/a.b.png"), "a.b.jpg");
}

TEST(PhotoImage, EveryKindTheLibraryTakesBecomesAnUprightJpeg) {
  const fs::path photos = fs::path(QF_FIXTURE_DIR) / "photos";
  // A JPEG cut inside its picture data shows what there is of it.
  const struct {
    const char* name;
    bool served;
  } cases[] = {{"orient-6.jpg", true},   {"orient-6.png", true},      {"orient-6.webp", true},
               {"orient-6.heic", true},  {"two-pages.tif", true},     {"cut-scan.jpg", true},
               {"empty.jpg", false},     {"notes.jpg", false}};
  for (const auto& c : cases) {
    const auto jpeg = photoJpeg((photos / c.name).string(), 64, true);
    ASSERT_EQ(jpeg.has_value(), c.served) << c.name;
    if (!jpeg) continue;
    ASSERT_GT(jpeg->size(), 2u);
    // FF D8 is the marker a JPEG stream starts with; the size asserted before keeps both reads in
    // range.
    EXPECT_EQ((*jpeg)[0], 0xFF) << c.name;
    EXPECT_EQ((*jpeg)[1], 0xD8) << c.name;
  }
}

}  // namespace
}  // namespace qf::native
