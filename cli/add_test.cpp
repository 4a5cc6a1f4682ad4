#include "cli/add.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/time.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "cli/cli.h"
#include "cli/command_outcome.h"
#include "engine/pictures/exif.h"
#include "native/zine_folder.h"

namespace qf::cli {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path photos = fs::path(QF_FIXTURE_DIR) / "photos";

Outcome run(const std::vector<std::string>& args) { return outcomeOf(runCli, args); }

class AddCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("qf-add-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    zine_ = dir_ / "zine";
    Outcome made = run({"new", "--fold", "spine", "--paper", "A5", "-o", zine_.string()});
    ASSERT_EQ(made.status, 0) << made.err;
  }
  void TearDown() override { fs::remove_all(dir_); }
  json manifest() {
    std::ifstream f(zine_ / "zine.json");
    std::stringstream s;
    s << f.rdbuf();
    return json::parse(s.str());
  }
  void copy(const std::string& fixture, const fs::path& to) {
    fs::create_directories(to.parent_path());
    fs::copy_file(photos / fixture, to);
  }
  fs::path dir_, zine_;
};

TEST_F(AddCommand, LinesAndStatusRunByRun) {
  const std::string a = (photos / "orient-1.jpg").string(), b = (photos / "bigendian.jpg").string();
  struct Case {
    std::vector<std::string> paths;
    std::string out;
    int status;
  };
  const Case cases[] = {
      {{b, a, (photos / "empty.jpg").string()},
       "Added bigendian.jpg\nCould not read empty.jpg: the file is empty\nAdded orient-1.jpg\n", 1},
      {{a}, "Skipped orient-1.jpg: already in Pictures\n", 0},
      {{a, a}, "Skipped orient-1.jpg: already in Pictures\nSkipped orient-1.jpg: already in Pictures\n", 0},
      {{(photos / "notes.jpg").string()}, "Could not read notes.jpg: not a JPEG, PNG or WebP picture\n", 1},
      {{(photos / "two-pages.tif").string()},
       "two-pages.tif: TIFF pictures cannot be added from the command line yet\n", 1},
      {{(dir_ / "nowhere.jpg").string()}, "Could not read nowhere.jpg: no such file\n", 1},
      {{(photos / "README.md").string()}, "1 file was skipped (not photos)\n", 0},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args{"add", zine_.string()};
    args.insert(args.end(), c.paths.begin(), c.paths.end());
    Outcome o = run(args);
    EXPECT_EQ(o.out, c.out) << c.paths[0];
    EXPECT_EQ(o.status, c.status) << c.paths[0] << " " << o.err;
  }

  Outcome info = run({"info", zine_.string(), "--json"});
  ASSERT_EQ(info.status, 0) << info.err;
  json listed = json::parse(info.out)["photos"];
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(listed[0]["name"], "bigendian.jpg");
  EXPECT_EQ(listed[1]["name"], "orient-1.jpg");

  for (const json& p : manifest()["bank"]) {
    EXPECT_EQ(p["type"], "image/jpeg");
    const std::string id = p["id"].get<std::string>();
    EXPECT_EQ(id[0], 'i');
    // The kept bytes are the file as read.
    EXPECT_EQ(fs::file_size(zine_ / "p" / p["f"].get<std::string>()),
              fs::file_size(photos / p["name"].get<std::string>()));
    EXPECT_EQ(p["t"].get<std::string>().rfind("data:image/jpeg;base64,", 0), 0u);
  }
  json bank = manifest()["bank"];
  EXPECT_NE(bank[0]["id"], bank[1]["id"]);
  EXPECT_EQ(bank[0]["d"].get<double>(), pictures::exifDateText("2020:02:29 23:59:58"));
  EXPECT_EQ(bank[1]["d"].get<double>(), pictures::exifDateText("2021:06:05 14:03:21"));

  native::ZineFolder drawn = native::readZineFolder(zine_.string());
  EXPECT_TRUE(drawn.problems.empty());
  EXPECT_EQ(drawn.pictures.size(), 2u);
  std::ifstream card(zine_ / "card.json");
  EXPECT_EQ(json::parse(card)["inf"]["pics"], 2);
}

TEST_F(AddCommand, FoldersInNaturalOrderWithoutHiddenOnes) {
  const fs::path drop = dir_ / "trip";
  copy("orient-1.jpg", drop / "img10.jpg");
  copy("orient-6.png", drop / "img2.png");
  copy("orient-6.webp", drop / "day 1" / "img1.webp");
  copy("orient-3.jpg", drop / ".cache" / "img3.jpg");
  copy("orient-4.jpg", drop / ".img4.jpg");
  // No camera date in the PNG: its file time dates it.
  const timeval times[2] = {{1600000000, 0}, {1600000000, 250000}};
  ASSERT_EQ(::utimes((drop / "img2.png").c_str(), times), 0);
  Outcome o = run({"add", zine_.string(), drop.string()});
  EXPECT_EQ(o.out, "Added img1.webp\nAdded img2.png\nAdded img10.jpg\n") << o.err;
  EXPECT_EQ(o.status, 0);
  json bank = manifest()["bank"];
  ASSERT_EQ(bank.size(), 3u);
  EXPECT_EQ(bank[0]["type"], "image/webp");
  EXPECT_EQ(bank[1]["type"], "image/png");
  EXPECT_EQ(bank[1]["d"], 1600000000250LL);
}

TEST_F(AddCommand, ProjectFilesAndBadArguments) {
  Outcome project = run({"add", zine_.string(), (zine_ / "zine.json").string()});
  EXPECT_EQ(project.out, "zine.json: a project file, not added (open it in Quirefold instead)\n");
  EXPECT_EQ(project.status, 1);
  EXPECT_EQ(manifest()["bank"], json::array());

  EXPECT_EQ(run({"add", zine_.string()}).status, 2);
  EXPECT_EQ(run({"add", "--force", zine_.string(), "x.jpg"}).status, 2);
  EXPECT_EQ(run({"add", (dir_ / "none").string(), (photos / "orient-1.jpg").string()}).status, 1);
}

}  // namespace
}  // namespace qf::cli
