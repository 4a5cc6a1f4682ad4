#pragma once
// The qzp:// scheme of the web view: thumbnails and full photos of the
// library, answered later from the picture pool.
#include <webkit2/webkit2.h>

namespace qf::host {

inline constexpr const char* photoScheme = "qzp";

void registerPhotoScheme(WebKitWebContext* context);

}  // namespace qf::host
