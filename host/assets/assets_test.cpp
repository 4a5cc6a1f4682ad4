#include "host/assets/assets.h"

#include <gtest/gtest.h>

#include "host/assets/asset_table.h"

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
  EXPECT_EQ(findAsset("/index.htm"), nullptr);
  EXPECT_EQ(&assetOrIndex("/no/such/file.js"), index);
  EXPECT_EQ(&assetOrIndex("/zine/z123/edit"), index);
}

TEST(Assets, EveryEntryIsFoundAndInflates) {
  auto table = assetTable();
  ASSERT_FALSE(table.empty());
  for (const Asset& a : table) {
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
      if (p.size() > ext.size() && p.substr(p.size() - ext.size()) == ext) {
        EXPECT_EQ(a.contentType, type) << a.path;
      }
    }
  }
}

TEST(Assets, DamagedBytesAreRefused) {
  Asset bad{"/bad.js", "not brotli at all", "text/javascript; charset=utf-8"};
  EXPECT_THROW(inflate(bad), std::runtime_error);
}

}  // namespace
}  // namespace qf::host
