/*
 * Checks the PDF builder at two levels: first against its own bytes, then through external
 * command-line tools. The byte tests build documents in memory from one small fixture JPEG and
 * compare them with a stored PDF, with the offsets in the cross-reference table, or with the
 * errors expected for bad input. Number formatting has its own cases, because one differing digit
 * would change the file and shift the offsets after it. The tool tests write each document into a
 * temporary directory, run poppler's programs on it, and read back the reported page sizes or the
 * rendered pixels.
 */
#include "engine/output/pdf_writer.h"

#include <unistd.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <locale>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/error.h"
#include "engine/output/pdf_number.h"

namespace qf::output {
namespace {

using Bytes = std::vector<std::uint8_t>;

std::string fixturePath(const std::string& name) {
  return std::string(QF_FIXTURE_DIR) + "/pdf/" + name;
}

// A file that cannot be opened fails the test but still returns, with empty bytes, because a
// function with a return value can only use EXPECT, not ASSERT.
Bytes readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in.good()) << path;
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Going through std::string keeps zero bytes, since the length comes from the iterators, and gives
// the tests find, substr and printable comparisons.
std::string text(const Bytes& b) { return std::string(b.begin(), b.end()); }

// The fixture's picture on A4 portrait and on Letter landscape.
std::vector<PageImage> twoPages() {
  // The JPEG is copied into both pages, so each page owns a separate buffer with its own address;
  // the borrowing test relies on this to tell the two apart.
  const Bytes jpeg = readFile(fixturePath("quadrants.jpg"));
  return {{jpeg, 32, 24, mmToPt(210), mmToPt(297)}, {jpeg, 32, 24, mmToPt(279.4), mmToPt(215.9)}};
}

TEST(PdfWriter, MatchesTheLayoutByteForByte) {
  const Bytes expected = readFile(fixturePath("two_pages.pdf"));
  EXPECT_EQ(text(pdfBytes(twoPages())), text(expected));
}

TEST(PdfWriter, BorrowsThePicturesInsteadOfCopyingThem) {
  // The pages are held in a named variable because the document points into their JPEG buffers and
  // must not outlive them.
  const std::vector<PageImage> pages = twoPages();
  const PdfDocument doc = pdfDocument(pages);
  std::vector<const std::uint8_t*> borrowed;
  size_t total = 0;
  // A chunk whose address equals a page's own buffer proves that no copy was made. Two pages must
  // give two such chunks, and the chunk lengths must add up to the size the document reports.
  doc.forEachChunk([&](std::span<const std::uint8_t> c) {
    total += c.size();
    for (const PageImage& p : pages)
      if (c.data() == p.jpeg.data()) borrowed.push_back(c.data());
  });
  EXPECT_EQ(borrowed.size(), 2u);
  EXPECT_EQ(total, doc.size());
  EXPECT_EQ(doc.bytes().size(), doc.size());
}

// Every cross-reference entry points at the first digit of its object's
// header line, and startxref at the table, for a document of several pages.
TEST(PdfWriter, CrossReferencePointsAtEveryObject) {
  const Bytes jpeg = readFile(fixturePath("quadrants.jpg"));
  std::vector<PageImage> pages;
  // Five widths from 100 to 140 mm make the written page sizes differ in length, so the offsets do
  // not follow a fixed step.
  for (int i = 0; i < 5; ++i) pages.push_back({jpeg, 32, 24, mmToPt(100 + 10 * i), mmToPt(150)});
  const std::string pdf = text(pdfBytes(pages));

  // The leading line feed keeps the search from stopping inside "startxref", whose last letters
  // are the same; adding 1 then steps over that line feed to the table itself.
  const size_t xref = pdf.rfind("\nxref\n") + 1;
  // Skips the 10 characters of "startxref" and its line feed. The comparison runs to the end of
  // the string, so it also requires that nothing follows %%EOF.
  EXPECT_EQ(pdf.substr(pdf.rfind("startxref\n") + 10), std::to_string(xref) + "\n%%EOF");
  std::istringstream table(pdf.substr(xref));
  std::string line;
  std::getline(table, line);
  EXPECT_EQ(line, "xref");
  std::getline(table, line);
  // Five pages of three objects plus the catalogue and the page tree make 17 objects; the free
  // entry 0 brings the count to 18.
  EXPECT_EQ(line, "0 18");
  std::getline(table, line);
  EXPECT_EQ(line, "0000000000 65535 f ");
  for (int n = 1; n < 18; ++n) {
    std::getline(table, line);
    // This has to be fatal: on a line shorter than 10 characters the substr(10) below would throw.
    ASSERT_EQ(line.size(), 19u) << line;  // 20 bytes with the line feed
    const size_t offset = std::stoul(line.substr(0, 10));
    EXPECT_EQ(line.substr(10), " 00000 n ");
    // The 7 extra characters are " 0 obj" and its line feed, so for object 12 the comparison
    // covers 9 characters.
    EXPECT_EQ(pdf.substr(offset, std::to_string(n).size() + 7), std::to_string(n) + " 0 obj\n") << n;
  }
  std::getline(table, line);
  EXPECT_EQ(line, "trailer");
  std::getline(table, line);
  EXPECT_EQ(line, "<</Size 18/Root 1 0 R>>");
}

TEST(PdfWriter, RefusesRecordsItCannotShow) {
  const Bytes jpeg = readFile(fixturePath("quadrants.jpg"));
  const Bytes png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  // Each record has a single fault, so that no check can hide behind another: zero width, negative
  // height, zero page width, a page height that is not a number, PNG bytes, and no bytes at all.
  const std::vector<PageImage> bad = {
      {jpeg, 0, 24, 100, 100}, {jpeg, 32, -1, 100, 100}, {jpeg, 32, 24, 0, 100},
      {jpeg, 32, 24, 100, NAN}, {png, 32, 24, 100, 100},  {{}, 32, 24, 100, 100},
  };
  for (const PageImage& page : bad) EXPECT_THROW(pdfBytes(std::vector<PageImage>{page}), Error);
}

// The page hands its JPEGs over in one buffer with their lengths.
TEST(PdfWriter, ReadsJoinedPictures) {
  const std::vector<PageImage> pages = twoPages();
  Bytes joined = pages[0].jpeg;
  joined.insert(joined.end(), pages[1].jpeg.begin(), pages[1].jpeg.end());
  nlohmann::json meta = {{"pages", nlohmann::json::array()}};
  for (const PageImage& p : pages)
    meta["pages"].push_back({{"w", p.w}, {"h", p.h}, {"pw", p.pageW}, {"ph", p.pageH}, {"n", p.jpeg.size()}});
  // The page sizes pass through JSON text here. The result can only match byte for byte because
  // the library writes doubles so that they read back to the same value.
  EXPECT_EQ(text(pdfFromJoined(meta.dump(), joined)), text(readFile(fixturePath("two_pages.pdf"))));

  // One byte too many runs past the buffer and one too few leaves a byte over; both must be
  // refused.
  meta["pages"][1]["n"] = pages[1].jpeg.size() + 1;
  EXPECT_THROW(pdfFromJoined(meta.dump(), joined), Error);
  meta["pages"][1]["n"] = pages[1].jpeg.size() - 1;
  EXPECT_THROW(pdfFromJoined(meta.dump(), joined), Error);
  // The right count is put back so that the width, far too large for an int, is the only thing
  // wrong.
  meta["pages"][1]["n"] = pages[1].jpeg.size();
  meta["pages"][1]["w"] = 1e300;
  EXPECT_THROW(pdfFromJoined(meta.dump(), joined), Error);
  // Broken JSON must surface as the engine's own Error, not as the JSON library's exception.
  EXPECT_THROW(pdfFromJoined("{", joined), Error);
}

TEST(PdfNumber, ShortestPlainDecimal) {
  struct Case {
    double v;
    const char* text;
  };
  // The sizes show why mmToPt fixes its order of operations: 215.9 mm gives 612.0000000000001, not
  // 612, while 279.4 mm gives exactly 792. Negative zero and infinity must both come out as "0".
  const Case cases[] = {
      {mmToPt(210), "595.2755905511812"}, {mmToPt(215.9), "612.0000000000001"}, {mmToPt(279.4), "792"},
      {1000, "1000"},  // never "1e+03"
      {0.5, "0.5"},    {0.0001234, "0.0001234"}, {-3.25, "-3.25"}, {123456789012, "123456789012"},
      {0.1 + 0.2, "0.30000000000000004"},         {-0.0, "0"},     {INFINITY, "0"},
  };
  for (const Case& c : cases) EXPECT_EQ(pdfNumber(c.v), c.text) << c.text;
}

// GTK start-up sets the user's locale; the file must not change with it.
TEST(PdfWriter, NumbersIgnoreTheLocale) {
  const std::string before = text(pdfBytes(twoPages()));
  // Copied into a string at once, because a later setlocale call may overwrite the text behind the
  // returned pointer.
  const std::string saved = std::setlocale(LC_ALL, nullptr);
  ASSERT_NE(std::setlocale(LC_ALL, "fr_FR.UTF-8"), nullptr) << "the fr_FR.UTF-8 locale is not installed";
  // The C++ global locale is switched as well, since streams take theirs from it and not from
  // setlocale.
  const std::locale global = std::locale::global(std::locale("fr_FR.UTF-8"));
  char probe[16];
  std::snprintf(probe, sizeof probe, "%.1f", 0.5);
  EXPECT_STREQ(probe, "0,5");  // the locale really is in force
  const std::string during = text(pdfBytes(twoPages()));
  const std::string number = pdfNumber(mmToPt(210));
  // Both locales are restored before the results are compared. The C locale comes last because
  // setting a named C++ locale also sets the C one.
  std::locale::global(global);
  std::setlocale(LC_ALL, saved.c_str());
  EXPECT_EQ(during, before);
  EXPECT_EQ(number, "595.2755905511812");
}

// --- opened by poppler -----------------------------------------------------

class PdfWithPoppler : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char dir[] = "/tmp/qf-pdf-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    dir_ = dir;
  }
  void TearDown() override { std::system(("rm -rf '" + dir_ + "'").c_str()); }

  std::string write(const std::string& name, const Bytes& bytes) {
    const std::string path = dir_ + "/" + name;
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // before a command is given its path.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    return path;
  }
  // Error output is merged into the same file, so the callers can search it for poppler's
  // complaints. Each run overwrites out.txt.
  std::string run(const std::string& command) {
    const std::string out = dir_ + "/out.txt";
    EXPECT_EQ(std::system((command + " > '" + out + "' 2>&1").c_str()), 0) << command;
    return text(readFile(out));
  }
  // A binary PPM as width, height and RGB bytes.
  struct Pixels {
    int w = 0, h = 0;
    Bytes rgb;
  };
  Pixels readPpm(const std::string& path) {
    const Bytes b = readFile(path);
    std::istringstream in(text(b));
    std::string magic;
    int maxval = 0;
    Pixels p;
    in >> magic >> p.w >> p.h >> maxval;
    EXPECT_EQ(magic, "P6");
    // Exactly one whitespace byte separates the header from the pixels. Skipping more would eat
    // pixel bytes that happen to look like whitespace.
    const size_t start = static_cast<size_t>(in.tellg()) + 1;
    p.rgb.assign(b.begin() + static_cast<long>(start), b.end());
    EXPECT_EQ(p.rgb.size(), static_cast<size_t>(p.w * p.h * 3));
    return p;
  }

  std::string dir_;
};

TEST_F(PdfWithPoppler, EachPageHasItsOwnSizeInPoints) {
  const Bytes jpeg = readFile(fixturePath("quadrants.jpg"));
  const std::vector<PageImage> pages = {
      {jpeg, 32, 24, mmToPt(210), mmToPt(297)},    // A4 portrait
      {jpeg, 32, 24, mmToPt(210), mmToPt(148)},    // A5 landscape
      {jpeg, 32, 24, mmToPt(215.9), mmToPt(279.4)},  // Letter portrait
  };
  const std::string info = run("pdfinfo -f 1 -l 3 '" + write("mixed.pdf", pdfBytes(pages)) + "'");
  EXPECT_NE(info.find("Pages:           3"), std::string::npos) << info;
  EXPECT_EQ(info.find("Syntax Error"), std::string::npos) << info;
  const std::regex size(R"(Page +(\d) size: +([0-9.]+) x ([0-9.]+) pts)");
  int seen = 0;
  for (auto it = std::sregex_iterator(info.begin(), info.end(), size); it != std::sregex_iterator(); ++it) {
    const size_t i = std::stoul((*it)[1]) - 1;
    ASSERT_LT(i, pages.size());
    // The tolerance allows for pdfinfo printing rounded sizes.
    EXPECT_NEAR(std::stod((*it)[2]), pages[i].pageW, 0.01);
    EXPECT_NEAR(std::stod((*it)[3]), pages[i].pageH, 0.01);
    ++seen;
  }
  // Without this count the test would pass if the expression matched no line at all.
  EXPECT_EQ(seen, 3) << info;
}

TEST_F(PdfWithPoppler, PageShowsThePictureFullPage) {
  const std::vector<PageImage> pages = twoPages();
  const std::string pdf = write("pages.pdf", pdfBytes(pages));
  run("djpeg -ppm -outfile '" + dir_ + "/in.ppm' '" + fixturePath("quadrants.jpg") + "'");
  const Pixels in = readPpm(dir_ + "/in.ppm");
  for (int page = 1; page <= 2; ++page) {
    const std::string stem = dir_ + "/page" + std::to_string(page);
    // Both pages are squeezed to the picture's own 32 × 24 pixels whatever their shape, so a
    // picture that fills the page lines up pixel for pixel with the decoded JPEG.
    run("pdftoppm -f " + std::to_string(page) + " -l " + std::to_string(page) +
        " -scale-to-x 32 -scale-to-y 24 -singlefile '" + pdf + "' '" + stem + "'");
    const Pixels out = readPpm(stem + ".ppm");
    ASSERT_EQ(out.w, in.w);
    ASSERT_EQ(out.h, in.h);
    // Resampling blurs the borders between the quadrants; away from them
    // the colours must match closely.
    long worst = 0;
    for (int y = 0; y < in.h; ++y)
      for (int x = 0; x < in.w; ++x) {
        // For 32 × 24 this leaves out columns 15 to 17 and rows 11 to 13.
        if (std::abs(x - in.w / 2) < 2 || std::abs(y - in.h / 2) < 2) continue;
        for (int c = 0; c < 3; ++c) {
          const size_t i = static_cast<size_t>((y * in.w + x) * 3 + c);
          worst = std::max(worst, std::labs(long(in.rgb[i]) - long(out.rgb[i])));
        }
      }
    EXPECT_LE(worst, 12) << "page " << page;
  }
}

}  // namespace
}  // namespace qf::output
