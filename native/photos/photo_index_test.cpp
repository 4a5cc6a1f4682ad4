/*
 * Runs the index on real files in a temporary folder, with SQLite and exiv2 at work. SetUp lays
 * out good, odd, damaged and unreadable photos, and each test calls update as needed and looks at
 * the rows by file name. Dates go through utcMs, so the expected times do not depend on the
 * machine's time zone.
 */
#include "native/photos/photo_index.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <cstdlib>
#include <map>

#include "native/local_time.h"
#include "native/photos/photo_albums.h"
#include "native/photos/photo_fixture.h"
#include "native/photos/photo_meta.h"

namespace qf::native {
namespace {

namespace fs = std::filesystem;

// Each test gets its own folder and database. Counts in the tests follow from the files made here,
// so a new file changes them.
class PhotoIndexTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name into this array, so it cannot be a string literal.
    char pattern[] = "/tmp/qf-photos-XXXXXX";
    dir_ = mkdtemp(pattern);
    pics_ = dir_ / "Pictures";
    fs::create_directories(pics_ / "Lisbon");
    writeFixturePhoto((pics_ / "Lisbon/a.jpg").string(),
                      {64, 48, "2026:05:01 10:00:00", 38.7167, -9.1333, 0, 0xcc3333});
    // The capital ending tests that case is ignored, and orientation 6 that width and height are
    // swapped.
    writeFixturePhoto((pics_ / "Lisbon/b.JPG").string(), {64, 48, "2026:05:02 11:30:00", 38.70, -9.14, 6, 0x33cc33});
    writeFixturePhoto((pics_ / "home.jpg").string(), {40, 30, "2026:04:20 09:00:00", std::nullopt, std::nullopt, 0});
    // Dates and positions no camera could have taken are left out, not guessed.
    writeFixturePhoto((pics_ / "odd.jpg").string(), {32, 32, "2026:02:31 10:00:00", 95.0, 10.0, 0});
    // Camera data cut short: the picture is kept, with its file's time.
    std::vector<char> broken;
    {
      std::ifstream in(pics_ / "home.jpg", std::ios::binary);
      broken.assign(std::istreambuf_iterator<char>(in), {});
    }
    const char exif[] = {'\xFF', '\xE1', '\x00', '\x12', 'E', 'x', 'i', 'f', 0, 0, 'M', 'M', 0, 42, 0, 0, 0x7f, 0, 0, 0};
    // Offset 2 is just behind the JPEG's two-byte start marker, so the file still begins as a
    // JPEG.
    broken.insert(broken.begin() + 2, exif, exif + sizeof exif);
    std::ofstream(pics_ / "broken-exif.jpg", std::ios::binary).write(broken.data(), static_cast<long>(broken.size()));
    std::ofstream(pics_ / "empty.jpg", std::ios::binary);
    std::ofstream(pics_ / "notes.jpg", std::ios::binary) << "not a picture at all";
    std::ofstream(pics_ / "readme.txt") << "left alone";
    // This link leads back to a folder above it, so a walk that follows it meets the same files
    // again.
    fs::create_directory_symlink(pics_, pics_ / "Lisbon" / "loop");
    // update asks picturesDir() when it counts albums; without this it would use the real folder
    // of whoever runs the test.
    setenv("XDG_PICTURES_DIR", pics_.c_str(), 1);
    index_ = std::make_unique<PhotoIndex>((dir_ / "cache" / "photos.sqlite").string());
    // Roots must be resolved, as the index compares them with resolved paths and the temporary
    // folder may be reached through a link.
    roots_ = {fs::canonical(pics_).string()};
  }
  void TearDown() override {
    // The database is closed before its folder is deleted.
    index_.reset();
    if (!std::getenv("QF_KEEP")) fs::remove_all(dir_);
  }

  // Keyed by bare file name, so two photos of the same name in different folders would fall
  // together.
  std::map<std::string, IndexedPhoto> byName() {
    std::map<std::string, IndexedPhoto> out;
    for (auto& p : index_->photos()) out[fs::path(p.path).filename().string()] = p;
    return out;
  }

  fs::path dir_, pics_;
  std::unique_ptr<PhotoIndex> index_;
  std::vector<std::string> roots_;
};

TEST_F(PhotoIndexTest, ReadsDatesPlacesAndSizesAndCountsWhatItCannotRead) {
  const IndexSummary s = index_->update(roots_, utcMs);
  EXPECT_EQ(s.photos, 5u);  // the loop adds no second copy of anything
  // a.jpg and b.JPG; the latitude of 95 in odd.jpg is past 90, so its longitude goes too.
  EXPECT_EQ(s.located, 2u);
  // Only Lisbon counts: photos lying directly in Pictures make no album.
  EXPECT_EQ(s.albums, 1u);
  EXPECT_EQ(s.skipped, 2u);  // empty.jpg and notes.jpg
  auto p = byName();
  ASSERT_EQ(p.size(), 5u);
  EXPECT_EQ(p["a.jpg"].t, static_cast<double>(utcMs({2026, 5, 1, 10, 0, 0})));
  // The position is stored as degrees, minutes and seconds, so it comes back only nearly equal.
  EXPECT_NEAR(*p["a.jpg"].lat, 38.7167, 1e-4);
  EXPECT_NEAR(*p["a.jpg"].lon, -9.1333, 1e-4);
  EXPECT_EQ(p["a.jpg"].w, 64);
  EXPECT_EQ(p["b.JPG"].w, 48);  // turned a quarter by its orientation
  EXPECT_EQ(p["b.JPG"].h, 64);
  EXPECT_FALSE(p["home.jpg"].lat.has_value());
  EXPECT_FALSE(p["odd.jpg"].lat.has_value());
  struct stat st {};
  ASSERT_EQ(stat((pics_ / "odd.jpg").c_str(), &st), 0);
  // 31 February is refused, so the file's time is used, cut to milliseconds as the index does it.
  EXPECT_EQ(p["odd.jpg"].t, static_cast<double>(st.st_mtim.tv_sec * 1000LL + st.st_mtim.tv_nsec / 1000000));
  EXPECT_EQ(p["broken-exif.jpg"].w, 40);
  const auto all = index_->photos();
  EXPECT_EQ(fs::path(all.front().path).filename(), "home.jpg") << "oldest first";
  const auto albums = photoAlbums(all, roots_.front());
  ASSERT_EQ(albums.size(), 1u);
  EXPECT_EQ(albums[0].name, "Lisbon");
  EXPECT_EQ(albums[0].items.size(), 2u);
}

TEST_F(PhotoIndexTest, UpdatesOnlyWhatChangedAndDropsWhatWentAway) {
  index_->update(roots_, utcMs);
  const auto before = byName();
  ASSERT_TRUE(index_->setFavourite(before.at("home.jpg").id, true));

  EXPECT_EQ(index_->update(roots_, utcMs).read, 0u) << "nothing changed, nothing read";

  writeFixturePhoto((pics_ / "new.jpg").string(), {20, 20, "2026:06:01 08:00:00", 41.15, -8.61, 0});
  writeFixturePhoto((pics_ / "Lisbon/a.jpg").string(), {80, 60, "2026:05:03 10:00:00", 38.7167, -9.1333, 0});
  // Sets a fixed modification time far from the present one, so the change shows whatever the
  // clock's resolution; the access time is left alone.
  struct timespec times[2] = {{0, UTIME_OMIT}, {2000000000, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, (pics_ / "Lisbon/a.jpg").c_str(), times, 0), 0);
  fs::remove(pics_ / "Lisbon/b.JPG");
  const IndexSummary s = index_->update(roots_, utcMs);
  EXPECT_EQ(s.read, 2u);
  // Five before, one added and one removed.
  EXPECT_EQ(s.photos, 5u);
  const auto after = byName();
  EXPECT_FALSE(after.count("b.JPG"));
  EXPECT_EQ(after.at("new.jpg").w, 20);
  EXPECT_EQ(after.at("a.jpg").id, before.at("a.jpg").id) << "a changed file keeps its id";
  EXPECT_EQ(after.at("a.jpg").w, 80);
  EXPECT_EQ(after.at("a.jpg").t, static_cast<double>(utcMs({2026, 5, 3, 10, 0, 0})));
  EXPECT_TRUE(after.at("home.jpg").fav);

  // A folder that is gone takes its photos with it; the favourite stays the user's.
  fs::rename(pics_ / "home.jpg", dir_ / "home.jpg");
  // The photo now lies outside the roots, so its row is dropped. When it returns it gets a new
  // row, and fav can only come from the favourites table.
  index_->update(roots_, utcMs);
  fs::rename(dir_ / "home.jpg", pics_ / "home.jpg");
  index_->update(roots_, utcMs);
  EXPECT_TRUE(byName().at("home.jpg").fav);
}

TEST_F(PhotoIndexTest, LeavesOutLinksThatLeadOutOfTheFolders) {
  fs::create_directories(dir_ / "private");
  writeFixturePhoto((dir_ / "private/secret.jpg").string(), {});
  fs::create_symlink(dir_ / "private/secret.jpg", pics_ / "linked.jpg");
  index_->update(roots_, utcMs);
  // The index stores resolved names, so a link let through would show up as secret.jpg; both names
  // are checked.
  EXPECT_FALSE(byName().count("secret.jpg"));
  EXPECT_FALSE(byName().count("linked.jpg"));
}

TEST_F(PhotoIndexTest, KeepsTheAddedFolders) {
  index_->addFolder("/somewhere/Trips");
  index_->addFolder("/somewhere/Trips");
  index_->addFolder("/elsewhere");
  EXPECT_EQ(index_->folders(), (std::vector<std::string>{"/somewhere/Trips", "/elsewhere"}));
  index_->removeFolder("/somewhere/Trips");
  // The new index opens before the old one is destroyed, so for a moment two connections share the
  // file.
  index_ = std::make_unique<PhotoIndex>((dir_ / "cache" / "photos.sqlite").string());
  EXPECT_EQ(index_->folders(), (std::vector<std::string>{"/elsewhere"}));
}

}  // namespace
}  // namespace qf::native
