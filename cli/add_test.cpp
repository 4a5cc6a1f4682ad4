/*
 * Drives quirefold add through runCli, as a shell would, and then looks at what it left in a zine
 * folder. AddCommand supplies the zine and a scratch directory; run catches the printed text and
 * the exit status. The printed lines are compared first, then the bank of zine.json, the files
 * under p/ and the pictures that readZineFolder decodes. Several tests run add more than once on
 * one zine, so their later expectations rest on what the earlier runs put in.
 */
#include "cli/add.h"

#include <filesystem>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include <sys/time.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "cli/cli.h"
#include "cli/command_outcome.h"
#include "cli/zine_folder_fixture.h"
#include "engine/model/manifest.h"
#include "native/local_time.h"
#include "native/testing/file_view.h"
#include "native/tiny_tiff.h"
#include "native/zine_folder.h"

namespace qf::cli {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path photos = fs::path(QF_FIXTURE_DIR) / "photos";

Outcome run(const std::vector<std::string>& args) { return outcomeOf(runCli, args); }

// Starts from a zine whose bank is empty, so the tests can count its entries from zero. Sources
// that need another name, folder or file time are copied under dir_ first; the others are given to
// add straight from the fixture folder.
class AddCommand : public ZineFolderTest {
 protected:
  AddCommand() : ZineFolderTest("spine") {}
  // Makes the parent folders first, since copy_file does not. An existing target makes copy_file
  // throw, so each copy needs a name of its own.
  void copy(const std::string& fixture, const fs::path& to) {
    fs::create_directories(to.parent_path());
    fs::copy_file(photos / fixture, to);
  }
};

// The cases share one zine and run in order: the first adds two photos, which is why the next two
// find orient-1.jpg already in Pictures. Moving a case changes what the ones after it print.
TEST_F(AddCommand, LinesAndStatusRunByRun) {
  const std::string a = (photos / "orient-1.jpg").string(), b = (photos / "bigendian.jpg").string();
  struct Case {
    std::vector<std::string> paths;
    std::string out;
    int status;
  };
  // Lines come out by file name and not in the order of the arguments: bigendian, orient-1, empty
  // are given, and empty.jpg is reported between the other two. One unreadable file makes the
  // status 1 although its neighbours went in; files that are skipped leave it at 0.
  const Case cases[] = {
      {{b, a, (photos / "empty.jpg").string()},
       "Added bigendian.jpg\nCould not read empty.jpg: the file is empty\nAdded orient-1.jpg\n", 1},
      {{a}, "Skipped orient-1.jpg: already in Pictures\n", 0},
      {{a, a}, "Skipped orient-1.jpg: already in Pictures\nSkipped orient-1.jpg: already in Pictures\n", 0},
      {{(photos / "notes.jpg").string()}, "Could not read notes.jpg: not a JPEG, PNG, WebP, HEIF, TIFF or PDF file\n", 1},
      {{(dir_ / "nowhere.jpg").string()}, "Could not read nowhere.jpg: no such file\n", 1},
      // A few kilobytes declaring 400 megapixels: refused before decoding.
      {{(photos / "bomb.jpg").string(), (photos / "bomb.png").string()},
       "Could not read bomb.jpg: the picture is 20000 \xC3\x97 20000 pixels (400 megapixels), more than the 250 "
       "megapixels allowed\nCould not read bomb.png: the picture is 20000 \xC3\x97 20000 pixels (400 megapixels), "
       "more than the 250 megapixels allowed\n",
       1},
      // Cut inside its picture data: the page leaves it out, and so does add.
      {{(photos / "cut-scan.jpg").string()},
       "Could not read cut-scan.jpg: cannot decode the JPEG picture: Premature end of JPEG file\n", 1},
      {{(photos / "README.md").string()}, "1 file was skipped (not photos)\n", 0},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args{"add", zine_.string()};
    args.insert(args.end(), c.paths.begin(), c.paths.end());
    Outcome o = run(args);
    EXPECT_EQ(o.out, c.out) << c.paths[0];
    EXPECT_EQ(o.status, c.status) << c.paths[0] << " " << o.err;
  }

  // Seven later runs must not have changed the bank: info still lists just the two photos of the
  // first case.
  Outcome info = run({"info", zine_.string(), "--json"});
  ASSERT_EQ(info.status, 0) << info.err;
  json listed = json::parse(info.out)["photos"];
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(listed[0]["name"], "bigendian.jpg");
  EXPECT_EQ(listed[1]["name"], "orient-1.jpg");

  // A named value: a loop over a part of the temporary would read freed memory.
  for (const json kept = manifest()["bank"]; const json& p : kept) {
    EXPECT_EQ(p["type"], "image/jpeg");
    const std::string id = p["id"].get<std::string>();
    EXPECT_EQ(id[0], 'i');
    // The kept bytes are the file as read.
    EXPECT_EQ(fs::file_size(zine_ / "p" / p["f"].get<std::string>()),
              fs::file_size(photos / p["name"].get<std::string>()));
    // Searching backwards from position 0 can match only at the start, so this is a test for the
    // prefix and does not scan the long base64 text.
    EXPECT_EQ(p["t"].get<std::string>().rfind("data:image/jpeg;base64,", 0), 0u);
  }
  json bank = manifest()["bank"];
  EXPECT_NE(bank[0]["id"], bank[1]["id"]);
  // The expected dates are worked out from local clock fields rather than written as fixed
  // numbers, so the check holds in whatever time zone the test runs.
  EXPECT_EQ(bank[0]["d"].get<double>(), native::localTimeMs({2020, 2, 29, 23, 59, 58}));
  EXPECT_EQ(bank[1]["d"].get<double>(), native::localTimeMs({2021, 6, 5, 14, 3, 21}));

  // Byte for byte what the manifest codec writes for the same zine.
  const std::string text = qf::testing::slurp(zine_ / "zine.json");
  // The options hold a pointer to rnd, so it has to live until the manifest has been read. The
  // saved value is taken from the text itself and so cannot cause a difference; anything else that
  // reading and writing would change shows up here.
  model::Random rnd("again");
  model::ReadOptions options;
  options.rnd = &rnd;
  EXPECT_EQ(text, model::manifestJson(model::readManifestText(text, options), json::parse(text)["saved"]).dump());

  // Opening the folder afresh shows that the bank entries and the files in p/ fit together;
  // card.json must carry the same count of two.
  native::ZineFolder drawn = native::readZineFolder(zine_.string());
  EXPECT_TRUE(drawn.problems.empty());
  EXPECT_EQ(drawn.images.size(), 2u);
  std::ifstream card(zine_ / "card.json");
  EXPECT_EQ(json::parse(card)["inf"]["pics"], 2);
}

// By plain character order img10.jpg would come before img2.png; natural order compares 2 with 10
// as numbers. The walk goes into "day 1" but leaves out .img4.jpg and also img3.jpg, whose own
// name is not hidden but whose folder is.
TEST_F(AddCommand, FoldersInNaturalOrderWithoutHiddenOnes) {
  const fs::path drop = dir_ / "trip";
  copy("orient-1.jpg", drop / "img10.jpg");
  copy("orient-6.png", drop / "img2.png");
  copy("orient-6.webp", drop / "day 1" / "img1.webp");
  copy("orient-3.jpg", drop / ".cache" / "img3.jpg");
  copy("orient-4.jpg", drop / ".img4.jpg");
  // No camera date in the PNG: its file time dates it.
  const timeval times[2] = {{1600000000, 0}, {1600000000, 250000}};
  // The second entry is the modification time: 1600000000 s and 250000 µs make the 1600000000250
  // ms expected in d. The access time in the first entry has no fraction, so taking the wrong one,
  // or dropping the milliseconds, would be off by 250.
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

// Names on disk are bytes: one that is not UTF-8 is kept, shown with
// replacement characters, and nothing is left over.
TEST_F(AddCommand, NamesThatAreNotUtf8) {
  // In UTF-8 the byte E9 opens a three-byte sequence, but here a dot or another E9 follows, so it
  // stands alone and is malformed. FF is not valid anywhere in UTF-8; it tests a folder name that
  // add only walks through.
  const fs::path latin1 = dir_ / "caf\xE9.jpg", folder = dir_ / "d\xFF";
  copy("orient-1.jpg", latin1);
  copy("bigendian.jpg", folder / "x\xE9\xE9.jpg");
  Outcome o = run({"add", zine_.string(), latin1.string(), folder.string()});
  EXPECT_EQ(o.status, 0) << o.err;
  // EF BF BD is U+FFFD, the replacement character. Each bad byte gives one, so x, E9, E9 is shown
  // with two of them.
  EXPECT_NE(o.out.find("Added caf\xEF\xBF\xBD.jpg\n"), std::string::npos) << o.out;
  EXPECT_NE(o.out.find("Added x\xEF\xBF\xBD\xEF\xBF\xBD.jpg\n"), std::string::npos) << o.out;
  std::set<std::string> listed, kept;
  const json bank = manifest()["bank"];
  for (const json& p : bank) {
    listed.insert(p["f"].get<std::string>());
    EXPECT_NE(p["name"].get<std::string>().find("\xEF\xBF\xBD"), std::string::npos);
  }
  for (const auto& e : fs::directory_iterator(zine_ / "p")) kept.insert(e.path().filename().string());
  // A set drops duplicates, so two names here mean that the photos have separate files. Equality
  // with the directory listing then rules out both a bank entry without its file and a file
  // without its entry.
  EXPECT_EQ(listed.size(), 2u);
  EXPECT_EQ(kept, listed);
}

// A project file among the paths is reported on out with status 1, like a photo that cannot be
// read, and the bank stays as it was.
TEST_F(AddCommand, ProjectFilesAndBadArguments) {
  Outcome project = run({"add", zine_.string(), (zine_ / "zine.json").string()});
  EXPECT_EQ(project.out, "zine.json: a project file, not added (open it in Quirefold instead)\n");
  EXPECT_EQ(project.status, 1);
  EXPECT_EQ(manifest()["bank"], json::array());

  // The names x.jpg and x.pdf need not exist: a missing path, an unknown option, a resolution of 0
  // and an option without its value are all usage mistakes with status 2. A zine that is not
  // there, in the last check, is status 1 instead.
  EXPECT_EQ(run({"add", zine_.string()}).status, 2);
  EXPECT_EQ(run({"add", "--force", zine_.string(), "x.jpg"}).status, 2);
  EXPECT_EQ(run({"add", zine_.string(), "x.pdf", "--dpi", "0"}).status, 2);
  EXPECT_EQ(run({"add", zine_.string(), "x.pdf", "--dpi"}).status, 2);
  Outcome help = run({"add", "--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--all-pages"), std::string::npos);
  EXPECT_EQ(run({"add", (dir_ / "none").string(), (photos / "orient-1.jpg").string()}).status, 1);
}


// A PDF of blank square pages of 72 points, written out with its xref.
std::string blankPdf(int pages) {
  // Object 1 is the catalogue and object 2 the page tree, left empty here because it lists the
  // pages, which are only numbered in the loop. Page i becomes object 3 + i.
  std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R >>", ""};
  std::string kids;
  for (int i = 0; i < pages; ++i) {
    kids += std::to_string(3 + i) + " 0 R ";
    objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 72 72] >>");
  }
  objects[1] = "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " >>";
  std::string pdf = "%PDF-1.4\n";
  std::vector<size_t> at;
  for (size_t i = 0; i < objects.size(); ++i) {
    // The offset is taken before the object is appended, since the xref table has to point at the
    // first byte of "N 0 obj".
    at.push_back(pdf.size());
    pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const size_t xref = pdf.size();
  // The table also counts the free entry 0, so it has one entry more than there are objects: 61
  // pages make 63 objects and 64 entries.
  pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (size_t a : at) {
    char line[24];
    // An xref entry must be exactly 20 bytes: ten digits, a blank, five digits, a blank, n, and a
    // two-byte line end, here blank and newline. The buffer of 24 leaves room for the closing
    // zero.
    std::snprintf(line, sizeof line, "%010zu 00000 n \n", a);
    pdf += line;
  }
  pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
         std::to_string(xref) + "\n%%EOF\n";
  return pdf;
}

// The fixture folder as a whole: HEIF images, TIFF and PDF pages come in
// under their converted names, files that cannot be read say so, and the
// rest still goes in.
TEST_F(AddCommand, ConvertsHeifTiffAndPdfFiles) {
  const fs::path drop = dir_ / "drop";
  for (const char* f : {"two-images.heic", "orient-6.heic", "two-pages.tif", "two-pages-deflate.tif",
                        "three-pages.pdf", "truncated.jpg", "empty.jpg", "notes.jpg", "orient-1.jpg"})
    copy(f, drop / f);
  Outcome o = run({"add", zine_.string(), drop.string()});
  // The PDF comes ahead of files whose names sort before it; the others follow by name. Two photos
  // are both named, while from three on only the first and last are, with an ellipsis between. A
  // HEIF file with one image keeps its plain stem; several images are numbered, and pages get a p
  // before the number.
  EXPECT_EQ(o.out,
            "Added three-pages.pdf as 3 photos: three-pages p1.jpg \xE2\x80\xA6 three-pages p3.jpg\n"
            "Could not read empty.jpg: the file is empty\n"
            "Could not read notes.jpg: not a JPEG, PNG, WebP, HEIF, TIFF or PDF file\n"
            "Added orient-1.jpg\n"
            "Added orient-6.heic as orient-6.jpg\n"
            "Could not read truncated.jpg: cannot decode the JPEG picture: Premature end of JPEG file\n"
            "Added two-images.heic as 2 photos: two-images 1.jpg, two-images 2.jpg\n"
            "Added two-pages-deflate.tif as 2 photos: two-pages-deflate p1.png, two-pages-deflate p2.png\n"
            "Added two-pages.tif as 2 photos: two-pages p1.png, two-pages p2.png\n")
      << o.err;
  EXPECT_EQ(o.status, 1);

  struct Want {
    const char* name;
    const char* type;
    int w, h;
  };
  // In bank order, which is the order of the printed lines with each file's pages in sequence.
  // HEIF and PDF pictures become JPEG, TIFF pages PNG.
  const Want wants[] = {
      {"three-pages p1.jpg", "image/jpeg", 833, 1175}, {"three-pages p2.jpg", "image/jpeg", 833, 1175},
      {"three-pages p3.jpg", "image/jpeg", 1175, 833}, {"orient-1.jpg", "image/jpeg", 16, 8},
      {"orient-6.jpg", "image/jpeg", 16, 8},           {"two-images 1.jpg", "image/jpeg", 16, 8},
      {"two-images 2.jpg", "image/jpeg", 16, 8},       {"two-pages-deflate p1.png", "image/png", 2, 3},
      {"two-pages-deflate p2.png", "image/png", 2, 4}, {"two-pages p1.png", "image/png", 2, 2},
      {"two-pages p2.png", "image/png", 2, 2},
  };
  const json bank = manifest()["bank"];
  // Has to stop the test on a mismatch, because the loop below uses the bank's index on wants.
  ASSERT_EQ(bank.size(), std::size(wants));
  native::ZineFolder drawn = native::readZineFolder(zine_.string());
  EXPECT_TRUE(drawn.problems.empty());
  for (size_t i = 0; i < bank.size(); ++i) {
    const Want& w = wants[i];
    EXPECT_EQ(bank[i]["name"], w.name);
    EXPECT_EQ(bank[i]["type"], w.type) << w.name;
    // Converted photos are new files: no camera date, no file time.
    if (bank[i]["name"] != "orient-1.jpg") {
      // An entry without d counts as 0 here, so a missing date and a zero date both pass.
      EXPECT_EQ(bank[i].value("d", 0.0), 0) << w.name;
    }
    cairo_surface_t* picture = drawn.picture(bank[i]["id"].get<std::string>());
    ASSERT_NE(picture, nullptr) << w.name;
    EXPECT_EQ(cairo_image_surface_get_width(picture), w.w) << w.name;
    EXPECT_EQ(cairo_image_surface_get_height(picture), w.h) << w.name;
  }

  // Placed in the frames of the first side, the new photos draw.
  json z = manifest();
  // A reference into z, so the two ids set through it are in the text written back below.
  json& frames = z["docs"][0]["sides"][0]["frames"];
  ASSERT_GE(frames.size(), 2u);
  // Entry 2 is the third PDF page, a JPEG, and entry 7 the first page of the deflate TIFF, a PNG:
  // one converted photo of each type gets drawn.
  frames[0]["id"] = bank[2]["id"];
  frames[1]["id"] = bank[7]["id"];
  // The temporary stream closes at the end of this statement, so the whole manifest is on disk
  // before render reads it.
  std::ofstream(zine_ / "zine.json") << z.dump();
  Outcome drawnSide = run({"render", zine_.string(), "--side", "1", "--dpi", "20", "-o", (dir_ / "side.png").string()});
  EXPECT_EQ(drawnSide.status, 0) << drawnSide.err;
  EXPECT_EQ(drawnSide.out.find("quirefold render:"), std::string::npos) << drawnSide.out;
  EXPECT_TRUE(fs::exists(dir_ / "side.png"));
}

// Pages are numbered over those taken, and taken up to 60: a page without a
// size in front neither counts nor shifts the names.
TEST_F(AddCommand, TiffPagesUpToTheLimit) {
  // Of 62 pages the first is given no size, which leaves 61 that could be taken. Sixty are, named
  // from p1 although p1 is the file's second page, and the one over the limit gets no line of its
  // own.
  std::vector<std::pair<int, std::uint32_t>> pages(62, {1, 0x336699});
  pages[0] = {0, 0};
  const std::vector<std::uint8_t> tiff = native::testing::tinyTiff(pages);
  std::ofstream(dir_ / "Scan.TIFF", std::ios::binary).write(reinterpret_cast<const char*>(tiff.data()),
                                                            static_cast<std::streamsize>(tiff.size()));
  Outcome o = run({"add", zine_.string(), (dir_ / "Scan.TIFF").string()});
  EXPECT_EQ(o.out, "Added Scan.TIFF as 60 photos: Scan p1.png \xE2\x80\xA6 Scan p60.png\n") << o.err;
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(manifest()["bank"].size(), 60u);
}

TEST_F(AddCommand, LongPdfGivesItsFirstPagesUnlessAllAreAsked) {
  {
    // One page more than are taken without --all-pages. The file is closed before add opens it.
    std::ofstream(dir_ / "Trip.pdf", std::ios::binary) << blankPdf(61);
  }
  const std::string trip = (dir_ / "Trip.pdf").string();
  Outcome first = run({"add", zine_.string(), trip, "--dpi", "10"});
  // The notice goes to out before the Added line and does not count as a failure: the status stays
  // 0.
  EXPECT_EQ(first.out,
            "Trip.pdf has 61 pages: only the first 60 were taken (--all-pages takes all of them)\n"
            "Added Trip.pdf as 60 photos: Trip p1.jpg \xE2\x80\xA6 Trip p60.jpg\n");
  EXPECT_EQ(first.status, 0) << first.err;
  json bank = manifest()["bank"];
  ASSERT_EQ(bank.size(), 60u);
  native::ZineFolder drawn = native::readZineFolder(zine_.string());
  ASSERT_NE(drawn.picture(bank[0]["id"].get<std::string>()), nullptr);
  EXPECT_EQ(cairo_image_surface_get_width(drawn.picture(bank[0]["id"].get<std::string>())), 10);  // 72 pt at 10 dpi

  // The pages of the first run are not recognised as already there: all 61 come in again, making
  // 60 + 61 = 121 entries. Names may repeat in the bank, but the ids must stay distinct. The
  // option also works in front of the zine.
  Outcome all = run({"add", "--all-pages", zine_.string(), trip, "--dpi", "10"});
  EXPECT_EQ(all.out, "Added Trip.pdf as 61 photos: Trip p1.jpg \xE2\x80\xA6 Trip p61.jpg\n");
  bank = manifest()["bank"];
  ASSERT_EQ(bank.size(), 121u);
  EXPECT_EQ(bank[120]["name"], "Trip p61.jpg");
  std::set<std::string> ids;
  for (const json& p : bank) ids.insert(p["id"].get<std::string>());
  EXPECT_EQ(ids.size(), bank.size());
}

}  // namespace
}  // namespace qf::cli
