/*
 * Checks paper lookup, the written form, the default by language tag, the custom range and the
 * recent list. Most tests run tables of inputs against expected values, and the failing input is
 * printed where a table has many rows. The separator is spelled as UTF-8 bytes followed by a
 * space, so the hex escape cannot swallow a following digit.
 */
#include "engine/model/papers.h"

#include <gtest/gtest.h>

#include "engine/error.h"

namespace qf::model {
namespace {

TEST(Papers, CatalogueInMenuOrder) {
  std::vector<std::string> names;
  for (const auto& p : papers()) names.push_back(p.name);
  // Compares the whole list, so adding, renaming or moving a catalogue entry must be matched here.
  EXPECT_EQ(names, (std::vector<std::string>{"A2", "A3", "A4", "A5", "A6", "Letter", "Legal", "Tabloid", "Half Letter"}));
}

TEST(Papers, PaperWH) {
  struct Case {
    const char* name;
    double s, l;
  };
  // The first rows resolve, including sides given long side first and numbers with a bare leading
  // or trailing point. The 0.5 by 7 mm row shows that the 50 to 1000 mm limits belong to
  // customPaper and not to reading a name.
  const Case cases[] = {
      {"A2", 420, 594},
      {"A6", 105, 148},
      {"Letter", 215.9, 279.4},
      {"Tabloid", 279.4, 431.8},
      {"Half Letter", 139.7, 215.9},
      {"8.5 \xC3\x97 5.5 in", 139.7, 215.9},
      {"5.5 \xC3\x97 8.5 in", 139.7, 215.9},
      {"8.5 \xC3\x97 11 in", 215.9, 279.4},
      {"300 \xC3\x97 200 mm", 200, 300},
      {"200.25 \xC3\x97 300 mm", 200.25, 300},
      {".5 \xC3\x97 7. mm", 0.5, 7},
      // Not the written form: laid out as A4.
      {"", 210, 297},
      {"B5", 210, 297},
      {"a4", 210, 297},
      {"200 x 300 mm", 210, 297},
      {"200 \xC3\x97 300 cm", 210, 297},
      {"200 \xC3\x97 300mm", 210, 297},
      {" 200 \xC3\x97 300 mm", 210, 297},
      {"200 \xC3\x97 300 mm ", 210, 297},
      {"200  \xC3\x97 300 mm", 210, 297},
      {"2.0.0 \xC3\x97 300 mm", 210, 297},
      {"-200 \xC3\x97 300 mm", 210, 297},
      {"2e2 \xC3\x97 300 mm", 210, 297},
      {"200,5 \xC3\x97 300 mm", 210, 297},
      {". \xC3\x97 300 mm", 210, 297},
  };
  for (const Case& c : cases) {
    PaperSides p = paperWH(c.name);
    // This comparison tolerates a few units in the last place; the final check below uses plain
    // equality, which only holds because paperWH rounds away the noise of the inch conversion.
    EXPECT_DOUBLE_EQ(p.shortSide, c.s) << c.name;
    EXPECT_DOUBLE_EQ(p.longSide, c.l) << c.name;
  }
  // Inches land exactly on the catalogue's millimetres.
  EXPECT_EQ(paperWH("8.5 \xC3\x97 11 in").longSide, paperWH("Letter").longSide);
}

TEST(Papers, SheetSizeFollowsOrientation) {
  EXPECT_EQ(sheetSize("A4", 'l').w, 297);
  EXPECT_EQ(sheetSize("A4", 'l').h, 210);
  EXPECT_EQ(sheetSize("A4", 'p').w, 210);
  EXPECT_EQ(sheetSize("A4", 'p').h, 297);
}

TEST(Papers, WrittenSize) {
  EXPECT_EQ(writtenSize(300, 200, "mm"), "200 \xC3\x97 300 mm");
  EXPECT_EQ(writtenSize(5.5, 8.5, "in"), "5.5 \xC3\x97 8.5 in");
  EXPECT_EQ(writtenSize(5.50, 200.00, "mm"), "5.5 \xC3\x97 200 mm");
  // Two-decimal rounding in both directions: 8.499 goes up to 8.5 with its zero dropped, and
  // 11.006 goes up to 11.01.
  EXPECT_EQ(writtenSize(8.499, 11.006, "in"), "8.5 \xC3\x97 11.01 in");
  EXPECT_EQ(writtenSize(210.004, 297.1, "mm"), "210 \xC3\x97 297.1 mm");
  EXPECT_EQ(writtenSize(99.999, 150.05, "mm"), "100 \xC3\x97 150.05 mm");
}

TEST(Papers, DefaultPaper) {
  struct Case {
    const char* tag;
    const char* paper;
  };
  // "es-419" fails because a third word character follows "41", and "US" alone fails because a
  // region needs a separator before it.
  const Case cases[] = {
      {"es-MX", "Letter"}, {"es-ES", "A4"},     {"en", "A4"},         {"en_US", "Letter"},
      {"en-us", "Letter"}, {"en_US.UTF-8", "Letter"}, {"fr-CA", "Letter"}, {"es-419", "A4"},
      // The region must be a whole word.
      {"en-USA", "A4"},    {"en-US-posix", "Letter"}, {"en_US_POSIX", "A4"}, {"US", "A4"},
      {"", "A4"},          {"fil-PH", "Letter"},  {"en-GB", "A4"},     {"de", "A4"},
  };
  for (const Case& c : cases) EXPECT_EQ(defaultPaper(c.tag), c.paper) << c.tag;
}

TEST(Papers, CustomPaperRange) {
  EXPECT_EQ(customPaper(50, 1000, "mm"), "50 \xC3\x97 1000 mm");
  EXPECT_EQ(customPaper(300, 200, "mm"), "200 \xC3\x97 300 mm");
  EXPECT_EQ(customPaper(8.5, 5.5, "in"), "5.5 \xC3\x97 8.5 in");
  // In millimetres these are 50.8 and 990.6, just inside both limits.
  EXPECT_EQ(customPaper(2, 39, "in"), "2 \xC3\x97 39 in");
  const std::pair<double, double> refused[] = {{49.9, 200}, {200, 1000.1}, {0, 0}, {-100, 200}};
  for (auto [w, h] : refused) {
    try {
      customPaper(w, h, "mm");
      // Without this line a call that wrongly succeeds would go unnoticed. It is not fatal, so the
      // remaining pairs still run.
      ADD_FAILURE() << w << " x " << h;
    } catch (const Error& e) {
      EXPECT_STREQ(e.what(), "Each side must be between 50 and 1000 mm (2 to 39 in).");
    }
  }
  // 1.9 in is 48.26 mm and, below, 40 in is 1016 mm, so each misses one limit.
  EXPECT_THROW(customPaper(1.9, 8, "in"), Error);
  EXPECT_THROW(customPaper(40, 8, "in"), Error);
  // Both numbers would be fine in millimetres, so only the unit can cause this throw.
  EXPECT_THROW(customPaper(100, 200, "cm"), Error);
  EXPECT_THROW(customPaper(std::nan(""), 200, "mm"), Error);
}

TEST(Papers, CustomListKeepsSixNewestFirst) {
  nlohmann::json cps = nlohmann::json::array();
  // Seven different names go in, 101 to 107, one more than the list holds.
  for (int i = 1; i <= 7; ++i) cps = withCustomPaper(cps, std::to_string(100 + i) + " \xC3\x97 300 mm");
  ASSERT_EQ(cps.size(), 6u);
  EXPECT_EQ(cps.front(), "107 \xC3\x97 300 mm");
  EXPECT_EQ(cps.back(), "102 \xC3\x97 300 mm");  // the first one went out
  // Choosing a stored name again moves it to the front; the others keep their order and none is
  // lost.
  cps = withCustomPaper(cps, "104 \xC3\x97 300 mm");
  EXPECT_EQ(cps, (nlohmann::json{"104 \xC3\x97 300 mm", "107 \xC3\x97 300 mm", "106 \xC3\x97 300 mm",
                                 "105 \xC3\x97 300 mm", "103 \xC3\x97 300 mm", "102 \xC3\x97 300 mm"}));
  // A setting that was never stored arrives as null and acts as an empty list.
  EXPECT_EQ(withCustomPaper(nullptr, "A"), (nlohmann::json{"A"}));
}

}  // namespace
}  // namespace qf::model
