/*
 * Checks the built-in type faces by count, position, unique family, label and file path. The count
 * and the last entry hold only while nothing in the same process has called addUserFont, which
 * extends the same list.
 */
#include "engine/model/fonts.h"

#include <set>

#include <gtest/gtest.h>

namespace qf::model {
namespace {

TEST(Fonts, CatalogueLabelsAndFiles) {
  ASSERT_EQ(fonts().size(), 36u);
  EXPECT_EQ(fonts().front().family, "Fraunces");
  EXPECT_EQ(fonts()[16].family, "Inter");
  EXPECT_EQ(fonts().back().family, "Fredericka the Great");
  std::set<std::string> families;
  // The set drops repeats, so equal sizes prove that each family occurs once; findFont would never
  // reach a second entry.
  for (const auto& f : fonts()) families.insert(f.family);
  EXPECT_EQ(families.size(), fonts().size());

  struct Case {
    const char* family;
    const char* label;
    const char* file;
  };
  const Case cases[] = {
      {"Fraunces", "Fraunces (interface)", "fonts/fraunces.woff2"},
      {"Inter", "Inter (neo-grotesque sans)", "fonts/inter.woff2"},
      {"Libre Caslon Text", "Libre Caslon Text (old-style serif)", "fonts/libre-caslon-text.woff2"},
      {"Courier Prime", "Courier Prime (typewriter)", "fonts/courier-prime.woff2"},
      {"DM Serif Display", "DM Serif Display", "fonts/dm-serif-display.woff2"},
      {"Fredericka the Great", "Fredericka the Great", "fonts/fredericka-the-great.woff2"},
  };
  for (const Case& c : cases) {
    const FontFace* f = findFont(c.family);
    // Has to stop the test here, since f is dereferenced next.
    ASSERT_NE(f, nullptr) << c.family;
    EXPECT_EQ(fontLabel(*f), c.label);
    EXPECT_EQ(f->file, c.file);
  }
  EXPECT_EQ(findFont("Comic Sans"), nullptr);
}

}  // namespace
}  // namespace qf::model
