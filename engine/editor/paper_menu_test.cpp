/*
 * Checks which entries the menu offers and where its custom fields start, one test for each. The
 * first flattens the groups into plain lines of text, and the second walks a table of current and
 * default papers.
 */
#include "engine/editor/paper_menu.h"

#include <gtest/gtest.h>

namespace qf::editor {
namespace {

using nlohmann::json;

// Joins names, not labels, into one line a group, so a single comparison covers both content and
// order.
std::vector<std::string> labels(const PaperMenu& m) {
  std::vector<std::string> out;
  for (const auto& g : m.groups) {
    std::string line = g.label + ":";
    for (const auto& i : g.items) line += " " + i.name;
    out.push_back(line);
  }
  return out;
}

const std::string mm200 = "200 \xC3\x97 300 mm";
const std::string in55 = "5.5 \xC3\x97 8.5 in";

TEST(PaperMenu, Groups) {
  PaperMenu plain = paperMenu("A4", json::array(), "A4");
  EXPECT_EQ(labels(plain), (std::vector<std::string>{"A sizes: A2 A3 A4 A5 A6",
                                                     "US sizes: Letter Half Letter Legal Tabloid"}));
  EXPECT_EQ(plain.customLabel, "Custom size\xE2\x80\xA6");

  // The current size is not stored here, so it goes ahead of the stored one; below it is stored
  // and must appear just once.
  PaperMenu yours = paperMenu(mm200, json{in55}, "A4");
  EXPECT_EQ(labels(yours).back(), "Your sizes: " + mm200 + " " + in55);
  EXPECT_EQ(labels(paperMenu(in55, json{mm200, in55}, "A4")).back(), "Your sizes: " + mm200 + " " + in55);
}

TEST(PaperMenu, CustomFieldsStart) {
  struct Case {
    std::string current, defaultPaper, unit;
    double w, h;
  };
  // 210 mm / 25.4 is 8.2677, hence 8.27. The last case gives the long side first and must come out
  // short side first, with 4.126 rounded to 4.13.
  const Case cases[] = {
      {"A4", "A4", "mm", 210, 297},
      {"A4", "Letter", "in", 8.27, 11.69},
      {"Letter", "Letter", "in", 8.5, 11},
      {"Letter", "A4", "mm", 215.9, 279.4},
      {mm200, "Letter", "mm", 200, 300},
      {in55, "A4", "in", 5.5, 8.5},
      {"8.25 \xC3\x97 4.126 in", "A4", "in", 4.13, 8.25},
  };
  for (const Case& c : cases) {
    PaperMenu m = paperMenu(c.current, json::array(), c.defaultPaper);
    EXPECT_EQ(m.unit, c.unit) << c.current;
    EXPECT_DOUBLE_EQ(m.w, c.w) << c.current;
    EXPECT_DOUBLE_EQ(m.h, c.h) << c.current;
  }
}

}  // namespace
}  // namespace qf::editor
