#pragma once
// The page's files, built into the program Brotli-compressed.
#include <string>
#include <string_view>

namespace qf::host {

struct Asset {
  std::string_view path;         // "/index.html"
  std::string_view brotli;       // stored bytes
  std::string_view contentType;  // "text/html; charset=utf-8"
};

// Paths start with a slash; strip any query string first. "/" is "/index.html".
const Asset* findAsset(std::string_view path);
// The asset, or index.html for any path that names no file.
const Asset& assetOrIndex(std::string_view path);
std::string inflate(const Asset& asset);

}  // namespace qf::host
