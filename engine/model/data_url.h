#pragma once
// data: URLs, as older files carried photos in them: the bytes and the media
// type, exactly as a browser would read them.
#include <cstdint>
#include <optional>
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

}  // namespace qf::model
