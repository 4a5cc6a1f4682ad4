/*
 * Builds small zine folders in the temporary directory from the "drawn" fixture, reads them with
 * readZineFolder and checks the pictures, sizes and problems against the manifest just written.
 * One test goes beyond the number of pictures held at once; the other replaces photo files with
 * data: URLs, one of them damaged.
 */
#include "native/zine_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/model/data_url.h"
#include "native/testing/file_view.h"

namespace qf::native {
namespace {

namespace fs = std::filesystem;

// The drawn fixture with its four photos listed three times over: more
// photos than are ever held decoded at once.
TEST(ZineFolder, MorePhotosThanAreHeldStillDrawEachAtItsSize) {
  const fs::path from = fs::path(QF_FIXTURE_DIR) / "zines" / "drawn";
  const fs::path dir = fs::temp_directory_path() / ("qf-zine-folder-" + std::to_string(getpid()));
  // A failed ASSERT leaves the test before its last line, so a folder from an earlier process with
  // the same id may still be there.
  fs::remove_all(dir);
  fs::create_directories(dir);
  fs::copy(from / "p", dir / "p");
  nlohmann::json manifest = nlohmann::json::parse(qf::testing::slurp(from / "zine.json"));
  // A copy, so that adding to the manifest's bank below does not disturb the loop over it.
  const nlohmann::json four = manifest["bank"];
  for (int copy = 1; copy <= 2; ++copy)
    for (nlohmann::json photo : four) {
      // Photos are kept by id, so each copy needs its own: "x" gives "x1" and "x2". They share the
      // original's file in p/.
      photo["id"] = photo["id"].get<std::string>() + std::to_string(copy);
      manifest["bank"].push_back(photo);
    }
  // The unnamed stream closes at the end of this statement, so the file is complete before it is
  // read.
  std::ofstream(dir / "zine.json") << manifest.dump();
  ASSERT_GT(manifest["bank"].size(), maxHeldPictures);

  const ZineFolder folder = readZineFolder(dir.string());
  EXPECT_TRUE(folder.problems.empty());
  EXPECT_EQ(folder.images.size(), manifest["bank"].size());
  // Each photo twice over: the ones let go are decoded again, at the same size.
  for (int round = 0; round < 2; ++round)
    for (const nlohmann::json& photo : manifest["bank"]) {
      const std::string id = photo["id"];
      // Twelve photos asked for in a fixed order never meet a held one: the first is let go when
      // the ninth arrives, long before the second round.
      cairo_surface_t* picture = folder.picture(id);
      ASSERT_NE(picture, nullptr) << id;
      EXPECT_EQ(cairo_image_surface_get_width(picture), folder.images.at(id).full.w) << id;
      EXPECT_EQ(cairo_image_surface_get_height(picture), folder.images.at(id).full.h) << id;
    }
  EXPECT_EQ(folder.picture("nobody"), nullptr);
  fs::remove_all(dir);
}

// Older zines kept each photo's bytes in the manifest as a data: URL.
TEST(ZineFolder, PhotosOfOlderZinesComeFromTheirDataUrls) {
  const fs::path from = fs::path(QF_FIXTURE_DIR) / "zines" / "drawn";
  const fs::path dir = fs::temp_directory_path() / ("qf-zine-data-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  nlohmann::json manifest = nlohmann::json::parse(qf::testing::slurp(from / "zine.json"));
  nlohmann::json photo = manifest["bank"][0], damaged = manifest["bank"][1];
  const std::string bytes = qf::testing::slurp(from / "p" / photo["f"].get<std::string>());
  photo["data"] = model::dataUrl(photo.value("type", "image/jpeg"),
                                 std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
  // Without a file name, the reader turns to the data: URL.
  photo.erase("f");
  // An exclamation mark is not in the base64 alphabet, so this URL cannot be read.
  damaged["data"] = "data:image/jpeg;base64,!!";
  damaged.erase("f");
  manifest["bank"] = nlohmann::json::array({photo, damaged});
  std::ofstream(dir / "zine.json") << manifest.dump();

  const ZineFolder folder = readZineFolder(dir.string());
  const std::string id = photo["id"];
  // No p/ was made in this folder, so the picture can only come from the manifest.
  ASSERT_NE(folder.picture(id), nullptr);
  EXPECT_GT(folder.images.at(id).full.w, 0);
  auto kept = folder.keptBytes(id);
  ASSERT_TRUE(kept);
  EXPECT_EQ(std::string(kept->begin(), kept->end()), bytes);
  // Only the damaged photo is noted; it does not keep the other from being read.
  ASSERT_EQ(folder.problems.size(), 1u);
  EXPECT_NE(folder.problems[0].find("not a readable data: URL"), std::string::npos) << folder.problems[0];
  fs::remove_all(dir);
}

}  // namespace
}  // namespace qf::native
