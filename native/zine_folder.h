#pragma once
// A zine as a folder on disk (zine.json and its photos in p/, the way the
// store and `quirefold new` lay it out) or as a .zine project file, read for
// native drawing: the document, its photos, and the image table the drawing
// needs.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <list>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/draw/side_drawing.h"
#include "engine/model/zine.h"
#include "engine/pictures/picture_limit.h"
#include "native/cairo_painter.h"
#include "native/picture_crop.h"
#include "native/png.h"

namespace qf::native {

// At most this many photos are held decoded at once, however many the zine
// has: one drawn again after it was let go is decoded again.
inline constexpr std::size_t maxHeldPictures = 8;

class ZineFolder {
 public:
  model::Zine zine;
  draw::ImageTable images;            // every photo that could be read, at its full size
  std::vector<std::string> problems;  // photos that could not be read, one line each

  // The full-size picture of photo `id`, decoded again when it was let go;
  // null for a photo that could not be read. It stays valid while fewer than
  // maxHeldPictures other photos are asked for.
  cairo_surface_t* picture(const std::string& id) const;

  // The pictures for a CairoPainter; every source draws the full-size one.
  // Markup pictures are found by their id as photos are.
  ImageSource source() const;

  // A markup picture the zine's pages name, decoded once when the zine was
  // read; null when there is none or it did not decode. Read-only, for any thread.
  cairo_surface_t* markupPicture(const std::string& id) const;

  // Photo `id` decoded afresh at `scale` of its size (as decodeImage), in
  // about `part` of it where its file allows (as decodeImageFile), for any
  // thread; throws qf::Error when it cannot be, and for a photo that could
  // not be read at first.
  Surface decode(const std::string& id, double scale, const PictureRegion& part = {}) const;

  // The photo's kept bytes as its file holds them, also when they do not
  // decode (a .zine written from the zine still carries them); none when
  // they cannot be read at all.
  std::optional<std::vector<std::uint8_t>> keptBytes(const std::string& id) const;

 private:
  friend ZineFolder readZineFolder(const std::string& path, double maxMegapixels, bool decodeEach);
  cairo_surface_t* hold(const std::string& id, Surface picture) const;
  // Each photo listed, by id, with the label a problem with it is said
  // under, or the problem already found. Its size comes from its header;
  // with `decodeEach`, each is also decoded once, several at once and at
  // the smallest scale, to know that it reads. Problems are noted in the
  // order listed.
  struct Listed {
    std::string id, label, problem;
  };
  void check(const std::vector<Listed>& photos, bool decodeEach);
  void decodeMarkupPictures();

  double maxMegapixels_ = pictures::defaultMaxMegapixels;
  std::map<std::string, std::filesystem::path> files_;        // by photo id, every plain-named file in p/
  std::map<std::string, std::vector<std::uint8_t>> bytes_;    // by photo id: a .zine's photos
  mutable std::list<std::pair<std::string, Surface>> held_;  // the most recently asked for first
  std::map<std::string, Surface> markup_;                    // markup pictures by id
};

// True when `path` is a project file: a name ending in .zine, or a file
// whose first five bytes are "%PDF-".
bool isZineFile(const std::string& path);

// `path` is the folder, its zine.json or a .zine file. Throws qf::Error when
// the manifest cannot be read ("Could not open project: …" for a .zine); a
// photo that cannot be read, or is over `maxMegapixels`, is left out (it
// draws as a missing one) and noted in `problems`. Without `decodeEach`
// only the photos' headers are read: one whose pixels do not decode is
// found when it is drawn (an export, which decodes each photo anyway).
ZineFolder readZineFolder(const std::string& path, double maxMegapixels = pictures::defaultMaxMegapixels,
                          bool decodeEach = true);

}  // namespace qf::native
