#pragma once
// A zine as a folder on disk (zine.json and its photos in p/, the way the
// store and `quirefold new` lay it out), read for native drawing: the
// document, its photos decoded, and the image table the drawing needs.
#include <functional>
#include <map>
#include <string>

#include "engine/draw/side_drawing.h"
#include "engine/model/zine.h"
#include "engine/pictures/picture_limit.h"
#include "native/cairo_painter.h"
#include "native/png.h"

namespace qf::native {

struct ZineFolder {
  model::Zine zine;
  std::map<std::string, Surface> pictures;  // by photo id, full size
  draw::ImageTable images;
  std::vector<std::string> problems;        // photos that could not be read, one line each

  // The pictures for a CairoPainter; every source draws the full-size one.
  ImageSource source() const;
};

// `path` is the folder or its zine.json. Throws qf::Error when the manifest
// cannot be read; a photo that cannot be read, or is over `maxMegapixels`,
// is left out (it draws as a missing one) and noted in `problems`.
ZineFolder readZineFolder(const std::string& path, double maxMegapixels = pictures::defaultMaxMegapixels);

}  // namespace qf::native
