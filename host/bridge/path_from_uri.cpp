// File URIs from the file manager and from a second launch, turned into paths.
#include <cctype>

#include "host/bridge/app_state.h"
#include "native/files/percent_decode.h"
#include "native/files/utf8_repair.h"

namespace qf::host {
namespace {

bool isSchemeChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
}

// Length of "scheme" when `s` starts with "scheme:", else 0.
size_t schemeLength(std::string_view s) {
  if (s.empty() || !std::isalpha(static_cast<unsigned char>(s[0]))) return 0;
  size_t i = 1;
  while (i < s.size() && isSchemeChar(s[i])) ++i;
  return i < s.size() && s[i] == ':' ? i : 0;
}

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

}  // namespace

std::optional<std::string> pathFromUri(std::string_view uri) {
  if (uri.empty()) return std::nullopt;
  size_t scheme = uri[0] == '/' ? 0 : schemeLength(uri);
  if (scheme == 0) return std::string(uri);
  if (!equalsIgnoreCase(uri.substr(0, scheme), "file")) return std::nullopt;

  std::string_view rest = uri.substr(scheme + 1);
  // The query and fragment are not part of a file's name.
  rest = rest.substr(0, rest.find_first_of("?#"));
  if (rest.substr(0, 2) == "//") {
    rest.remove_prefix(2);
    size_t slash = rest.find('/');
    std::string_view host = rest.substr(0, slash);
    if (!host.empty() && !equalsIgnoreCase(host, "localhost")) return std::nullopt;
    rest = slash == std::string_view::npos ? std::string_view("/") : rest.substr(slash);
  }
  if (rest.empty() || rest[0] != '/') return std::nullopt;
  // The name as the file manager showed it: browsers replace broken UTF-8 the same way.
  return files::repairUtf8(files::percentDecode(rest));
}

}  // namespace qf::host
