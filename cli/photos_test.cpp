/*
 * Drives the whole command line in process through runCli, against a photo library made afresh in
 * a temporary folder. The fixture writes four dated, placed photos and one empty file, then points
 * the Pictures and cache variables at them. The test depends on its order: it indexes first, since
 * the searches and the photos added to a zine afterwards read that index.
 */
#include "cli/photos.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "cli/cli.h"
#include "cli/command_outcome.h"
#include "native/photos/photo_fixture.h"

namespace qf::cli {
namespace {

namespace fs = std::filesystem;

Outcome run(const std::vector<std::string>& args) { return outcomeOf(runCli, args); }

// The library of this process: its Pictures and cache are set before the first use.
class PhotosCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running at the same time out of each other's folders.
    dir_ = fs::temp_directory_path() / ("qf-photos-cli-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "Pictures/Lisbon");
    fs::create_directories(dir_ / "Trips/Porto");
    native::writeFixturePhoto((dir_ / "Pictures/Lisbon/a.jpg").string(), {64, 48, "2026:05:01 10:00:00", 38.7167, -9.1333});
    native::writeFixturePhoto((dir_ / "Pictures/Lisbon/b.jpg").string(), {64, 48, "2026:05:03 10:00:00", 38.72, -9.14});
    native::writeFixturePhoto((dir_ / "Pictures/home.jpg").string(), {64, 48, "2026:04:20 09:00:00", 48.85, 2.35});
    native::writeFixturePhoto((dir_ / "Trips/Porto/p.jpg").string(), {64, 48, "2025:08:10 12:00:00", 41.15, -8.61});
    // An empty file with a photo's name: the index must count it as the 1 skipped and go on.
    std::ofstream(dir_ / "Pictures/empty.jpg");
    setenv("XDG_PICTURES_DIR", (dir_ / "Pictures").c_str(), 1);
    setenv("XDG_CACHE_HOME", (dir_ / "cache").c_str(), 1);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs `find` with --json and gives the bare file names in the order printed, so callers check
  // the order too. Empty output is read as an empty list, because parsing an empty text would
  // throw.
  std::vector<std::string> found(std::vector<std::string> args) {
    args.insert(args.begin(), {"photos", "find"});
    args.push_back("--json");
    const Outcome o = run(args);
    EXPECT_EQ(o.status, 0) << o.err;
    std::vector<std::string> names;
    for (const auto& p : nlohmann::json::parse(o.out.empty() ? "[]" : o.out))
      names.push_back(fs::path(p.at("path").get<std::string>()).filename().string());
    return names;
  }

  fs::path dir_;
};

TEST_F(PhotosCommand, IndexesFindsAndAdds) {
  const Outcome first = run({"photos", "index", "--folder", (dir_ / "Trips").string()});
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(first.out.substr(0, first.out.find(", 4 read")), "4 photos, 4 with a place, 2 albums, 1 skipped") << first.out;
  EXPECT_NE(run({"photos", "index"}).out.find(", 0 read, "), std::string::npos) << "the added folder is kept";

  using Names = std::vector<std::string>;
  EXPECT_EQ(found({"--place", "lisb"}), (Names{"a.jpg", "b.jpg"}));
  EXPECT_EQ(found({"--from", "2026-05-02"}), (Names{"b.jpg"}));
  // A month given to --to reaches its last day, so home.jpg of 20 April is in; p.jpg of 2025 comes
  // first as the older.
  EXPECT_EQ(found({"--to", "2026-04"}), (Names{"p.jpg", "home.jpg"}));
  EXPECT_EQ(found({"--from", "2026", "--to", "2026-05-01"}), (Names{"home.jpg", "a.jpg"}));
  EXPECT_EQ(found({"--album", "porto"}), (Names{"p.jpg"}));
  EXPECT_EQ(found({"--place", "Porto", "--from", "2026"}), Names{});

  for (const char* bad : {"2026-13", "2026-02-30", "May", "26-05-01", "2026-5-1x"})
    EXPECT_EQ(run({"photos", "find", "--from", bad}).status, 2) << bad;
  const Outcome nowhere = run({"photos", "find", "--place", "Qqqqzz"});
  EXPECT_EQ(nowhere.status, 1);
  EXPECT_NE(nowhere.err.find("no place called"), std::string::npos);
  EXPECT_EQ(run({"photos", "sort"}).status, 2);

  const fs::path zine = dir_ / "zine";
  ASSERT_EQ(run({"new", "--fold", "spine", "--paper", "A5", "-o", zine.string()}).status, 0);
  // Both Lisbon photos match the place, but a.jpg is from 1 May, so only b.jpg may reach the
  // zine's bank.
  const Outcome added = run({"add", zine.string(), "--from-photos", "place:Lisbon from:2026-05-02"});
  ASSERT_EQ(added.status, 0) << added.err;
  std::ifstream f(zine / "zine.json");
  const auto manifest = nlohmann::json::parse(f);
  ASSERT_EQ(manifest.at("bank").size(), 1u);
  EXPECT_EQ(manifest.at("bank")[0].at("name"), "b.jpg");
}

}  // namespace
}  // namespace qf::cli
