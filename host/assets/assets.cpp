/*
 * Finds page files in the sorted built-in table and unpacks them on request. Lookups return
 * pointers or references into that table, while inflate makes a fresh string on each call and
 * keeps no cache.
 */
#include "host/assets/assets.h"

#include <algorithm>
#include <stdexcept>

#include <brotli/decode.h>

#include "host/assets/asset_table.h"

namespace qf::host {

const Asset* findAsset(std::string_view path) {
  if (path == "/" || path.empty()) path = "/index.html";
  auto table = assetTable();
  auto it = std::lower_bound(table.begin(), table.end(), path,
                             [](const Asset& a, std::string_view p) { return a.path < p; });
  // lower_bound gives only the first path not below the one asked for: "/index.htm" can land on
  // "/index.html", so equality must be checked.
  return it != table.end() && it->path == path ? &*it : nullptr;
}

const Asset& assetOrIndex(std::string_view path) {
  if (const Asset* a = findAsset(path)) return *a;
  // The generator always adds an index page, built or not.
  return *findAsset("/index.html");
}

std::string inflate(const Asset& asset) {
  std::string out;
  BrotliDecoderState* state = BrotliDecoderCreateInstance(nullptr, nullptr, nullptr);
  if (!state) throw std::runtime_error("out of memory");
  const auto* in = reinterpret_cast<const uint8_t*>(asset.brotli.data());
  size_t availIn = asset.brotli.size();
  char buf[1 << 16];
  BrotliDecoderResult result;
  // Each round yields up to 64 KiB. Input that ends too early also leaves the loop, and is then
  // refused as damaged.
  do {
    auto* next = reinterpret_cast<uint8_t*>(buf);
    size_t availOut = sizeof buf;
    result = BrotliDecoderDecompressStream(state, &availIn, &in, &availOut, &next, nullptr);
    out.append(buf, sizeof buf - availOut);
  } while (result == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT);
  BrotliDecoderDestroyInstance(state);
  if (result != BROTLI_DECODER_RESULT_SUCCESS) throw std::runtime_error("damaged asset " + std::string(asset.path));
  return out;
}

}  // namespace qf::host
