#pragma once
// A zine as a folder on disk (zine.json and its photos in p/, the way the
// store and `quirefold new` lay it out) or as a .zine project file, read for
// native drawing: the document, its photos decoded, and the image table the
// drawing needs.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/draw/side_drawing.h"
#include "engine/model/zine.h"
#include "native/cairo_painter.h"
#include "native/png.h"

namespace qf::native {

struct ZineFolder {
  model::Zine zine;
  std::map<std::string, Surface> pictures;  // by photo id, full size
  draw::ImageTable images;
  std::vector<std::string> problems;        // photos that could not be read, one line each
  std::map<std::string, std::vector<std::uint8_t>> kept;  // each photo's file bytes that could be read, by id

  // The pictures for a CairoPainter; every source draws the full-size one.
  ImageSource source() const;
};

// True when `path` is a project file: a name ending in .zine, or a file
// whose first five bytes are "%PDF-".
bool isZineFile(const std::string& path);

// `path` is the folder, its zine.json, or a .zine file. Throws qf::Error when
// the manifest cannot be read ("Could not open project: …" for a .zine); a
// photo that cannot be read is left out (it draws as a missing one) and
// noted in `problems`.
ZineFolder readZineFolder(const std::string& path);

}  // namespace qf::native
