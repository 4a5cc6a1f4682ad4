/*
 * Lists the table's entries under the fonts folder by bare name, and unpacks a face only when
 * `read` is called with such a name.
 */
#include "host/assets/built_in_fonts.h"

#include "host/assets/asset_table.h"

namespace qf::host {

namespace {
constexpr std::string_view kFolder = "/fonts/";
}

native::FontFiles builtInFonts() {
  native::FontFiles files;
  for (const Asset& a : assetTable())
    if (a.path.starts_with(kFolder)) files.names.emplace_back(a.path.substr(kFolder.size()));
  // Puts the folder back, so "fraunces.woff2" is looked up as "/fonts/fraunces.woff2".
  files.read = [](const std::string& name) {
    std::vector<uint8_t> bytes;
    if (const Asset* a = findAsset(std::string(kFolder) + name)) {
      std::string text = inflate(*a);
      bytes.assign(text.begin(), text.end());
    }
    return bytes;
  };
  return files;
}

}  // namespace qf::host
