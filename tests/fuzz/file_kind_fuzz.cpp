// What a file is, from any first bytes and any name: the input's first line
// is the name (and the media type after a tab), the whole input the bytes.
// Every reader answers, and a sniffed type is one of those promised.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <span>
#include <string>
#include <string_view>

#include "engine/pictures/file_kind.h"

namespace pic = qf::pictures;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::set<std::string> types = {"", "image/jpeg", "image/png", "image/gif", "image/webp", "image/bmp",
                                              "image/avif", "image/heic", "image/heif", "image/tiff", "application/pdf"};
  const std::span<const std::uint8_t> bytes(data, size);
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::string_view line = input.substr(0, input.find('\n'));
  const std::size_t tab = line.find('\t');
  const std::string_view name = line.substr(0, tab);
  const std::string_view type = tab == std::string_view::npos ? std::string_view() : line.substr(tab + 1);

  pic::kindOf(name, type);
  pic::isPictureName(name);
  if (!types.contains(pic::sniffType(bytes))) std::abort();
  pic::sniffKind(bytes);
  if (pic::photoType(bytes, type).empty()) std::abort();
  return 0;
}
