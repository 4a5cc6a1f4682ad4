#pragma once
// data: URLs: how manifests carry pictures (thumbnails, covers, and in older
// files the photos themselves), read exactly as a browser would read them.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qf::model {

struct DataUrl {
  std::string type;  // "image/png"; "text/plain" when the URL names none
  std::vector<std::uint8_t> bytes;
};

// The URL's contents: base64 (";base64", blanks allowed, padding optional)
// or percent-encoded. Nullopt when it is not a data: URL or does not decode.
std::optional<DataUrl> readDataUrl(std::string_view url);

std::string base64(std::span<const std::uint8_t> bytes);
// "data:" type ";base64," and the bytes.
std::string dataUrl(std::string_view type, std::span<const std::uint8_t> bytes);

}  // namespace qf::model
