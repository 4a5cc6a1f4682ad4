/*
 * Pins the fold catalogue as data: ids, names, orientations, variant labels, panel layouts and
 * instruction texts. The tests read the catalogue through folds() or findFold and compare it with
 * literals, so an intended change there has to be repeated here. One test walks every fold for
 * structural rules, while the others spell out single folds, using grid() to flatten a side into
 * one string.
 */
#include "engine/model/folds.h"

#include <map>

#include <gtest/gtest.h>

#include "engine/model/instructions.h"

namespace qf::model {
namespace {

// Ids and variant order are stored in every saved sheet: they are a file format.
TEST(Folds, IdsNamesOrientationsAndVariantOrder) {
  struct Row {
    const char* id;
    const char* name;
    char o;
    std::vector<std::string> variants;
  };
  const std::vector<Row> expected = {
      {"mini8", "Eight-page mini", 'l', {"Standard"}},
      {"accordion", "Accordion fold", 'l', {"A: 4 panels", "B: 6 panels"}},
      {"concertina", "Concertina fold", 'l', {"A: two strips, one side", "B: one strip, both sides"}},
      {"gatefold", "Gatefold", 'l', {"Standard"}},
      {"french", "French fold", 'p', {"Standard"}},
      {"parallel", "Parallel fold", 'l', {"A: tri-fold", "B: half, then half"}},
      {"roll", "Roll fold", 'l', {"A: 4 panels", "B: 6 panels"}},
      {"dgate", "Double gate fold", 'l', {"Standard"}},
      {"map", "Map fold", 'l', {"A: 4 x 2", "B: 3 x 3"}},
      {"blizzard", "Blizzard book", 'p', {"Standard"}},
      {"spine", "Zine with a spine", 'p', {"Standard"}},
  };
  // Stops the test on a mismatch, because the loop below indexes both lists with the same i.
  ASSERT_EQ(folds().size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    const Fold& f = folds()[i];
    EXPECT_EQ(f.id, expected[i].id);
    EXPECT_EQ(f.n, expected[i].name);
    EXPECT_EQ(f.o, expected[i].o) << f.id;
    std::vector<std::string> names;
    for (const auto& v : f.v) names.push_back(v.t);
    EXPECT_EQ(names, expected[i].variants) << f.id;
    // Compares addresses, so findFold has to return the catalogue's own entry; two entries sharing
    // an id could not both pass.
    EXPECT_EQ(findFold(f.id), &f);
  }
  EXPECT_EQ(findFold("nope"), nullptr);
}

TEST(Folds, EveryVariantIsAWellFormedGrid) {
  for (const Fold& f : folds()) {
    for (const Variant& v : f.v) {
      SCOPED_TRACE(f.id + " / " + v.t);
      ASSERT_GE(v.s.size(), 1u);
      ASSERT_LE(v.s.size(), 2u);
      std::map<std::string, int> seen;
      for (const Side& s : v.s) {
        // One cell per panel: a panel's index gives its column and row through v.c, so a missing
        // cell would shift all later ones.
        ASSERT_EQ(s.cells.size(), static_cast<size_t>(v.c * v.r));
        for (const Cell& c : s.cells) {
          EXPECT_TRUE(c.turn == 0 || c.turn == 180);
          ++seen[c.label];
        }
        for (const Cut& cut : s.cuts) {
          // Cut ends are in grid units, columns across and rows down, so the outer edges 0 and v.c
          // or v.r are allowed.
          for (double x : {cut.x1, cut.x2}) EXPECT_TRUE(x >= 0 && x <= v.c);
          for (double y : {cut.y1, cut.y2}) EXPECT_TRUE(y >= 0 && y <= v.r);
        }
      }
      // Labels are counted over both sides together and must be unique; only the gatefold's "Back"
      // is expected twice.
      for (const auto& [label, n] : seen) EXPECT_EQ(n, f.id == "gatefold" && label == "Back" ? 2 : 1) << label;
      EXPECT_FALSE(v.st.empty());
      // instructions() translates stParts instead of st when there are parts, so the two must hold
      // the same text.
      std::string joined;
      for (const auto& p : v.stParts) joined += p;
      EXPECT_EQ(joined, v.st);
    }
  }
}

// Joins the labels in stored order, with "~" after a turned cell and a blank after each one, so
// expected strings end in a blank.
std::string grid(const Side& s) {
  std::string out;
  for (const Cell& c : s.cells) out += c.label + (c.turn ? "~" : "") + " ";
  return out;
}

TEST(Folds, TurnedAndCutLayouts) {
  const Variant& mini = findFold("mini8")->v[0];
  EXPECT_EQ(grid(mini.s[0]), "5~ 4~ 3~ 2~ 6 7 8 1 ");
  ASSERT_EQ(mini.s[0].cuts.size(), 1u);
  EXPECT_EQ(mini.s[0].cuts[0].x1, 1);
  EXPECT_EQ(mini.s[0].cuts[0].x2, 3);

  const Variant& spine = findFold("spine")->v[0];
  EXPECT_EQ(grid(spine.s[0]), "14~ 13~ 12~ 11~ 7 8 9 10 6~ 5~ 4~ 3~ Back Front 1 2 ");
  ASSERT_EQ(spine.s[0].cuts.size(), 3u);
  EXPECT_EQ(spine.s[0].cuts[1].x1, 1);
  EXPECT_EQ(spine.s[0].cuts[1].y1, 2);
  EXPECT_TRUE(hasSpineStrip(spine, 0));
  EXPECT_FALSE(hasSpineStrip(mini, 0));

  EXPECT_EQ(grid(findFold("french")->v[0].s[0]), "In R~ In L~ Back Cover ");
  EXPECT_EQ(grid(findFold("dgate")->v[0].s[1]), "R out Cover R Cover L L out ");
  EXPECT_EQ(grid(findFold("roll")->v[1].s[1]), "7 8 9 10 11 12 ");
}

TEST(Folds, InstructionsShareTheZigZagSentence) {
  const std::string zigZag = "Fold on every line, alternating mountain and valley, so it zig-zags flat. ";
  EXPECT_EQ(findFold("accordion")->v[1].st, zigZag + "Page 1 on top.");
  const Variant& strips = findFold("concertina")->v[0];
  EXPECT_EQ(strips.st.substr(strips.st.size() - zigZag.size()), zigZag);
  EXPECT_EQ(findFold("concertina")->v[1].st, "Print double-sided, flip on the SHORT edge. " + zigZag);
  // rfind with position 0 can match only at the start, which makes this a prefix test.
  EXPECT_EQ(findFold("blizzard")->v[0].st.rfind("Zig-zag fold the columns, then zig-zag the rows, like a map. ", 0), 0u);
}

TEST(Instructions, PortraitSheetsFlipOnTheLongEdge) {
  const Variant& gate = findFold("gatefold")->v[0];
  EXPECT_NE(instructions(gate, 'l').find("flip on the SHORT edge"), std::string::npos);
  std::string portrait = instructions(gate, 'p');
  EXPECT_EQ(portrait.find("SHORT"), std::string::npos);
  EXPECT_EQ(portrait.rfind("Print double-sided, flip on the LONG edge. Fold the two outer", 0), 0u);
  // This text names no edge to flip on, so portrait leaves it as it is.
  EXPECT_EQ(instructions(findFold("mini8")->v[0], 'p'), findFold("mini8")->v[0].st);
}

}  // namespace
}  // namespace qf::model
