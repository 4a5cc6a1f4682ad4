/*
 * Reads request headers as decoded text or finite numbers.
 */
#include "host/bridge/header_value.h"

#include <glib.h>

#include <cmath>

#include "native/files/percent_decode.h"

namespace qf::host {

std::optional<std::string> headerText(const Request& r, const std::string& name) {
  auto it = r.headers.find(name);
  if (it == r.headers.end()) return std::nullopt;
  // Checked before decoding: "%C3%A9" passes and may decode to non-ASCII bytes, while the same
  // bytes sent raw are refused.
  for (unsigned char c : it->second)
    if (c < 0x20 || c > 0x7e) return std::nullopt;
  return files::percentDecode(it->second);
}

std::optional<double> headerNumber(const Request& r, const std::string& name) {
  auto text = headerText(r, name);
  if (!text || text->empty()) return std::nullopt;
  char* end = nullptr;
  // g_ascii_strtod reads the point whatever LC_NUMERIC says.
  const double v = g_ascii_strtod(text->c_str(), &end);
  // The whole text must be used up: "1.5" passes, "1.5px" and "inf" do not.
  if (end != text->c_str() + text->size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

}  // namespace qf::host
