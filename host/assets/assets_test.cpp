/*
 * Checks the table built into the program through its public lookups: exact paths, the index
 * fallback, unpacking and content types. The last test goes on through builtInFonts to the font
 * library, so it covers the path from stored bytes to a usable face.
 */
#include "host/assets/assets.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "host/assets/asset_table.h"
#include "host/assets/built_in_fonts.h"

namespace qf::host {
namespace {

TEST(Assets, LookupByExactPathAndIndexFallback) {
  const Asset* index = findAsset("/index.html");
  ASSERT_NE(index, nullptr);
  EXPECT_EQ(findAsset("/"), index);
  EXPECT_EQ(index->contentType, "text/html; charset=utf-8");
  std::string html = inflate(*index);
  EXPECT_NE(html.find("<head"), std::string::npos);

  EXPECT_EQ(findAsset("/no/such/file.js"), nullptr);
  // A prefix of a real path must not match, though the binary search may stop right at that entry.
  EXPECT_EQ(findAsset("/index.htm"), nullptr);
  EXPECT_EQ(&assetOrIndex("/no/such/file.js"), index);
  // A page route names no file, so it gets the index page.
  EXPECT_EQ(&assetOrIndex("/zine/z123/edit"), index);
}

TEST(Assets, EveryEntryIsFoundAndInflates) {
  auto table = assetTable();
  ASSERT_FALSE(table.empty());
  for (const Asset& a : table) {
    // Comparing addresses also catches duplicates: the search stops at the first of two equal
    // paths, so the second would fail.
    EXPECT_EQ(findAsset(a.path), &a) << a.path;
    EXPECT_EQ(a.path.substr(0, 1), "/");
    EXPECT_NO_THROW(inflate(a)) << a.path;
    const std::pair<std::string_view, std::string_view> types[] = {
        {".wasm", "application/wasm"},
        {".js", "text/javascript; charset=utf-8"},
        {".css", "text/css; charset=utf-8"},
        {".woff2", "font/woff2"},
        {".svg", "image/svg+xml"},
        {".txt", "text/plain; charset=utf-8"},
    };
    for (auto [ext, type] : types) {
      std::string_view p = a.path;
      // The whole ending is compared, so "/a.json" is not taken for ".js"; files with other
      // endings are not checked here.
      if (p.size() > ext.size() && p.substr(p.size() - ext.size()) == ext) {
        EXPECT_EQ(a.contentType, type) << a.path;
      }
    }
  }
}

TEST(Assets, DamagedBytesAreRefused) {
  // This entry is not in the table; inflate works from the asset it is given and needs no lookup.
  Asset bad{"/bad.js", "not brotli at all", "text/javascript; charset=utf-8"};
  EXPECT_THROW(inflate(bad), std::runtime_error);
}

// An installed program has no page build beside it: drawing commands must
// find the editor's faces in the program itself.
TEST(Assets, BuiltInFontsServeTheEditorsFaces) {
  native::FontFiles files = builtInFonts();
  EXPECT_NE(std::find(files.names.begin(), files.names.end(), "fraunces.woff2"), files.names.end());
  // An unknown name gives empty bytes, not an exception.
  EXPECT_TRUE(files.read("no-such-face.woff2").empty());

  native::FontLibrary fonts(builtInFonts());
  // Held to the end of the test, so it covers both the lookups and the reads of the faces they
  // return.
  auto hold = fonts.lock();
  const std::pair<const char*, const char*> found[] = {
      {"Fraunces", "fraunces"}, {"Open Sans", "open-sans"}, {"No Such Family", "fraunces"}};
  for (auto [family, file] : found) {
    native::Face* face = fonts.face(draw::Font{.family = family, .weight = 400});
    ASSERT_NE(face, nullptr) << family;
    EXPECT_EQ(face->family, file) << family;
  }
}

}  // namespace
}  // namespace qf::host
