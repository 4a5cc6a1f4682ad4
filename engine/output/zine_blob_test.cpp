/*
 * Checks the project file writer in three ways: against a stored file, by searching the generated
 * bytes, and by running other PDF programs on the result. The samples come from the shared fixture
 * with a fixed time, so the same arguments give the same file. Object offsets are found by
 * scanning the bytes and then compared with the cross-reference table, which makes the scan an
 * independent check. The last test needs qpdf, pdfinfo and pdftoppm to be installed and a writable
 * /tmp.
 */
#include "engine/output/zine_blob.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/output/zine_file_fixture.h"

namespace qf::output {
namespace {

using namespace testing;

// Offsets of each object's header line, from the file itself.
std::map<int, std::size_t> headers(const std::string& pdf) {
  std::map<int, std::size_t> at;
  // The header must start a line. The offset kept is that of the number, not of the newline
  // matched before it, because the cross-reference table points at the number. If a number
  // occurred twice, the later offset would replace the earlier one.
  const std::regex header("(^|\n)([0-9]+) 0 obj\n");
  for (auto it = std::sregex_iterator(pdf.begin(), pdf.end(), header); it != std::sregex_iterator(); ++it)
    at[std::stoi((*it)[2])] = static_cast<std::size_t>(it->position(2));
  return at;
}

TEST(ZineBlob, MatchesTheGoldenFileByteForByte) {
  // The stored file depends on the fixture's values, such as the time, names and photo bytes, so
  // changing any of those means renewing it.
  const SampleFile f = sampleFile(1, 2);
  EXPECT_EQ(text(f.bytes), text(readFile(repoPath("tests/fixtures/zine/one_sheet.zine"))));
}

// Two sheets of two sides and five photos: 6 + 5 + 12 objects, the first
// page object 13, the manifest first, the table in number order.
TEST(ZineBlob, NumbersAndOrdersTheObjects) {
  const std::string pdf = text(sampleFile(2, 5).bytes);
  EXPECT_EQ(pdf.substr(0, 15), "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n");
  // With five photos the first side starts at object 11, so its page is 13 and the following pages
  // come three apart.
  EXPECT_NE(pdf.find("/Type/Pages/Count 4/Kids[13 0 R 16 0 R 19 0 R 22 0 R]"), std::string::npos);
  EXPECT_NE(pdf.find("/Images[6 0 R 7 0 R 8 0 R 9 0 R 10 0 R]"), std::string::npos);
  // Size is one more than the highest object number, 22, since entry 0 counts.
  EXPECT_NE(pdf.find("trailer\n<</Size 23/Root 1 0 R/Info 5 0 R>>\nstartxref\n"), std::string::npos);
  EXPECT_EQ(pdf.substr(pdf.size() - 7), "\n%%EOF\n");

  const auto at = headers(pdf);
  ASSERT_EQ(at.size(), 22u);
  std::vector<int> fileOrder;
  // The map yields the numbers in ascending order; the sort then arranges them by their place in
  // the file.
  for (const auto& [n, offset] : at) fileOrder.push_back(n);
  std::sort(fileOrder.begin(), fileOrder.end(), [&](int a, int b) { return at.at(a) < at.at(b); });
  EXPECT_EQ(fileOrder, (std::vector<int>{4, 1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22}));

  const std::size_t xref = pdf.rfind("xref\n0 23\n");
  ASSERT_NE(xref, std::string::npos);
  EXPECT_NE(pdf.find("startxref\n" + std::to_string(xref) + "\n"), std::string::npos);
  // Skips the 10 characters of the table's heading, so that the first line read is entry 0.
  std::istringstream table(pdf.substr(xref + 10));
  std::string line;
  std::getline(table, line);
  EXPECT_EQ(line, "0000000000 65535 f ");
  for (int n = 1; n <= 22; ++n) {
    std::getline(table, line);
    char expected[32];
    // The space at the end belongs to the entry: with the newline that getline removes, each entry
    // is exactly 20 bytes, the fixed length PDF requires.
    std::snprintf(expected, sizeof expected, "%010zu 00000 n ", at.at(n));
    EXPECT_EQ(line, expected) << n;
  }
  // A4 landscape in points, to three decimals, in the box and the drawing.
  EXPECT_NE(pdf.find("/MediaBox[0 0 841.890 595.276]"), std::string::npos);
  EXPECT_NE(pdf.find("q 841.890 0 0 595.276 0 0 cm /I Do Q"), std::string::npos);
}

TEST(ZineBlob, WithoutPhotosKeepsTheFirstFiveObjects) {
  const std::string pdf = text(sampleFile(1, 0).bytes);
  EXPECT_NE(pdf.find("3 0 obj\n<</Type/QuirefoldData/Version 3/Manifest 4 0 R/Images[]>>"), std::string::npos);
  // Without photos the first side takes objects 6 to 8 and the second 9 to 11, so the table has 12
  // entries with entry 0.
  EXPECT_NE(pdf.find("/Kids[8 0 R 11 0 R]"), std::string::npos);
  EXPECT_NE(pdf.find("xref\n0 12\n"), std::string::npos);
  EXPECT_EQ(headers(pdf).size(), 11u);
}

TEST(ZineBlob, WritesDatesAndTheTitle) {
  EXPECT_EQ(pdfDate(sampleNow), "D:20261214093000Z");
  EXPECT_EQ(pdfDate(0), "D:19700101000000Z");
  // A leap day in a century year, which exists only because 2000 is divisible by 400.
  EXPECT_EQ(pdfDate(951782400000), "D:20000229000000Z");
  // In turn: plain ASCII, a two-byte character, a character that needs a surrogate pair, no text
  // at all, and a byte that cannot start a UTF-8 sequence.
  const struct {
    std::string name, title;
  } cases[] = {
      {"Trip", "<FEFF0054007200690070>"},
      {"Caf\xC3\xA9", "<FEFF00430061006600e9>"},
      {"\xF0\x9F\x98\x80 zine", "<FEFFd83dde000020007a0069006e0065>"},
      {"", "<FEFF>"},
      {"a\xFF", "<FEFF0061fffd>"},
  };
  for (const auto& c : cases) EXPECT_EQ(pdfTextString(c.name), c.title) << c.name;

  const std::string pdf = text(sampleFile(1, 0, "\xF0\x9F\x98\x80 zine").bytes);
  EXPECT_NE(pdf.find("5 0 obj\n<</Title <FEFFd83dde000020007a0069006e0065>/Creator (Quirefold)/Producer "
                     "(Quirefold)/CreationDate (D:20261214093000Z)/ModDate (D:20261214093000Z)>>"),
            std::string::npos);
  EXPECT_NE(pdf.find("/PieceInfo<</Quirefold<</LastModified (D:20261214093000Z)/Private 3 0 R>>>>>>"),
            std::string::npos);
}

TEST(ZineBlob, ManifestNamesPhotosByObjectNumber) {
  model::Zine z = sampleZine(1, 3);
  // This and the file name below are filled in so that the checks for their absence test a real
  // removal.
  z.source = "import fingerprint";
  z.bank[1].f = "i1.jpg";
  const nlohmann::json m = zineManifest(z, sampleNow, "th", "tc");
  EXPECT_FALSE(m.contains("source"));
  EXPECT_EQ(m["qz"], 3);
  EXPECT_EQ(m["app"], "Quirefold");
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(m["bank"][i]["o"], 6 + i);
    EXPECT_FALSE(m["bank"][i].contains("f"));
  }
  EXPECT_EQ(m["th"], "th");
  EXPECT_EQ(m["tc"], "tc");
  EXPECT_EQ(m["info"]["sheets"], 1);
  EXPECT_EQ(m["info"]["pics"], 3);
}

// Real PDF tools see an ordinary PDF: qpdf finds nothing wrong, poppler
// shows one page per side at the sheet's size.
TEST(ZineBlob, OpensInOtherPdfPrograms) {
  // A writable array, because mkdtemp replaces the X's in place with the name it chose.
  char dir[] = "/tmp/qf-zine-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string path = std::string(dir) + "/trip.zine";
  const Bytes bytes = sampleFile(2, 5).bytes;
  // The temporary stream is closed at the end of this statement, so the whole file is written
  // before a program opens it.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
  // Collects normal and error output together and expects exit status 0. Each run overwrites
  // out.txt, so the text is read back at once.
  const auto run = [&](const std::string& command) {
    const std::string out = std::string(dir) + "/out.txt";
    EXPECT_EQ(std::system((command + " > '" + out + "' 2>&1").c_str()), 0) << command;
    return text(readFile(out));
  };
  EXPECT_NE(run("qpdf --check '" + path + "'").find("No syntax or stream encoding errors found"), std::string::npos);
  const std::string info = run("pdfinfo '" + path + "'");
  EXPECT_NE(info.find("Pages:           4"), std::string::npos) << info;
  EXPECT_NE(info.find("Title:           Trip"), std::string::npos) << info;
  EXPECT_NE(info.find("841.89 x 595.276 pts (A4)"), std::string::npos) << info;
  // At 4 dpi a side is only about 47 by 33 pixels, which is enough because just the number of
  // pictures is checked.
  run("pdftoppm -r 4 '" + path + "' '" + dir + "/side'");
  int pictures = 0;
  // The extension separates the pictures from trip.zine and out.txt in the same directory.
  for (const auto& e : std::filesystem::directory_iterator(dir)) pictures += e.path().extension() == ".ppm" ? 1 : 0;
  EXPECT_EQ(pictures, 4);
  // The checks since the directory was made do not stop the test when they fail, so this removal
  // is still reached.
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace qf::output
