/*
 * Runs `photoFileName` through a table of plain and awkward ids and of known, unknown and empty
 * types.
 */
#include <gtest/gtest.h>

#include "engine/store/photo_file.h"

namespace qf::store {
namespace {

TEST(PhotoFileName, MakesIdsSafeAndNamesTheType) {
  struct Case {
    const char* id;
    const char* type;
    const char* want;
  };
  // In "../../etc/passwd" the dots stay and the three slashes become underscores, which leaves a
  // single file name instead of a path.
  const Case cases[] = {
      {"ikx2a9abcd", "image/jpeg", "ikx2a9abcd.jpg"},
      {"i1", "image/png", "i1.png"},
      {"i1", "image/svg+xml", "i1.svg"},
      {"i1", "image/tiff", "i1.tif"},
      {"i1", "image/x-unknown", "i1"},
      {"i1", "", "i1"},
      {"../../etc/passwd", "image/gif", ".._.._etc_passwd.gif"},
      {"a b/c\\d:e", "image/webp", "a_b_c_d_e.webp"},
      {"é😀x", "image/heic", "__x.heic"},  // one underscore per character
      {"keep_.-", "image/bmp", "keep_.-.bmp"},
  };
  for (const Case& c : cases) EXPECT_EQ(photoFileName(c.id, c.type), c.want) << c.id << " " << c.type;
}

}  // namespace
}  // namespace qf::store
