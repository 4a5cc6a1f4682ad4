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
    std::string_view p = a.path;
    if (p.size() > 5 && p.substr(p.size() - 5) == ".wasm") EXPECT_EQ(a.contentType, "application/wasm");
    if (p.size() > 3 && p.substr(p.size() - 3) == ".js") EXPECT_EQ(a.contentType, "text/javascript; charset=utf-8");
    if (p.size() > 6 && p.substr(p.size() - 6) == ".woff2") EXPECT_EQ(a.contentType, "font/woff2");
  }
}

TEST(Assets, DamagedBytesAreRefused) {
  Asset bad{"/bad.js", "not brotli at all", "text/javascript; charset=utf-8"};
  EXPECT_THROW(inflate(bad), std::runtime_error);
}

}  // namespace
}  // namespace qf::host
