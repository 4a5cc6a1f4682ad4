/*
 * Runs catalogue folds from paper model to reading order and checks what comes out. The first test
 * goes through each variant and compares the faces met in the folded stack, or in its openings,
 * with readingFaces; the second compares whole captions, in English and with a French table.
 */
#include "engine/foldguide/folded_stack.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/i18n/tx.h"

namespace qf::foldguide {
namespace {

std::string name(const model::Fold& f, int vi) { return f.id + " variant " + std::to_string(vi); }

FoldMotion motionOf(const model::Fold& f, int vi) {
  // The aspect is height over width and must agree with the width passed below: 'l' gives a sheet
  // 297 wide and 210 high, about 0.71, and other values one 210 wide and 297 high, about 1.41.
  double aspect = f.o == 'l' ? 210.0 / 297 : 297.0 / 210;
  return FoldMotion(paperModel(f, vi, aspect, f.o == 'l' ? 297 : 210, 4), *foldScript(f.id, vi));
}

// Folded as its script says, every variant of the catalogue reads in its
// reading order, each page upright: leaf after leaf for booklets, and for
// the folds that open out, cover first, then what each opening shows, then
// the back.
TEST(FoldedStack, EveryFoldReadsInItsReadingOrder) {
  for (const model::Fold& f : model::folds())
    for (int vi = 0; vi < static_cast<int>(f.v.size()); ++vi) {
      SCOPED_TRACE(name(f, vi));
      // motionOf dereferences the script, so a variant without one has to end the test before that
      // call.
      ASSERT_NE(foldScript(f.id, vi), nullptr);
      FoldMotion m = motionOf(f, vi);
      std::vector<std::pair<int, bool>> reading = readingFaces(f, vi);
      if (!opensOut(f.id, vi)) {
        std::vector<std::pair<int, bool>> met;
        for (const Leaf& leaf : foldedStack(m).leaves)
          for (const auto* faces : {&leaf.up, &leaf.down})
            for (const SeenFace& s : *faces) {
              if (s.label.empty()) continue;
              met.push_back({s.panel, s.back});
              EXPECT_EQ(s.turn, 0) << s.label;
            }
        EXPECT_EQ(met, reading);
      } else {
        bool stepwise = !opensAtOnce(f.id);
        // Fold by fold, the panel with the last page in reading order is held still; a fold opened
        // at once is held by its front face.
        int held = stepwise ? reading.back().first : frontFace(m.model()).panel;
        size_t at = 0;
        for (const auto& group : openingOut(m, held, stepwise)) {
          std::set<std::pair<int, bool>> seen, expected;
          for (const SeenFace& s : group) {
            seen.insert({s.panel, s.back});
            EXPECT_EQ(s.turn, 0) << s.label;
          }
          // The order inside one opening is left free by comparing sets. After one page, an
          // opening that shows two faces must match reading[1] and reading[2].
          for (size_t k = 0; k < group.size() && at < reading.size(); ++k) expected.insert(reading[at++]);
          EXPECT_EQ(seen, expected) << "opening after page " << at - group.size();
        }
        // Catches pages that no opening showed.
        EXPECT_EQ(at, reading.size());
      }
    }
}

TEST(FoldedStack, TheTurnOverCaptionNamesBothOutsides) {
  const struct {
    const char* fold;
    int vi;
    const char* caption;
  } cases[] = {
      {"mini8", 0, "Done! Front: 1 · Back: 8. Here it is turning over."},
      {"gatefold", 0, "Done! Front: Cover L, Cover R · Back: Back. Here it is turning over."},
      {"dgate", 0, "Done! Front: Cover R · Back: Cover L. Here it is turning over."},
      {"map", 1, "Done! Front: 1 · Back: blank. Here it is turning over."},
  };
  for (const auto& c : cases) EXPECT_EQ(doneCaption(motionOf(*model::findFold(c.fold), c.vi)), c.caption) << c.fold;
  // The table has no entry for the cover labels, so the expected caption shows them passing
  // through untranslated among the French phrases.
  useTranslations("fr", {{"Done!", "Terminé !"}, {"Front:", "Devant :"}, {"· Back:", "· Dos :"},
                         {"Here it is turning over.", "Le voici qui se retourne."}, {"Back", "Dos"}});
  EXPECT_EQ(doneCaption(motionOf(*model::findFold("gatefold"), 0)),
            "Terminé ! Devant : Cover L, Cover R · Dos : Dos. Le voici qui se retourne.");
  useTranslations("", {});
}

}  // namespace
}  // namespace qf::foldguide
