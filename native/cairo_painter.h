#pragma once
// The painter for native drawing: export pages, the command-line tool, golden
// images. It draws on a Cairo context (ARGB32 image surfaces) and sets text
// with HarfBuzz over the same font files the page uses, placed the way a
// browser's Canvas 2D places them, so the two agree to a fraction of a pixel.
#include <cairo.h>

#include <functional>
#include <map>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/draw/painter.h"
#include "native/font_library.h"
#include "native/picture_crop.h"
#include "native/png.h"
#include "native/scaled_pictures.h"

namespace qf::native {

// Finds the picture an image call names, told how many device pixels the
// picture's width and height cover there (so that it can be made no larger
// than that needs); the surface is borrowed (ARGB32) and must outlive the
// drawing. Null when there is none.
using ImageSource = std::function<cairo_surface_t*(const draw::ImageRef& ref, double spanW, double spanH)>;

// Told of each picture a drawing draws, instead of drawing it: the device
// pixels its width and height cover, and the part of it (fractions of its
// size) that lands inside the clip. For a drawing that only gathers what
// its pictures need.
using PictureSeen =
    std::function<void(const draw::ImageRef& ref, double spanW, double spanH, const PictureRegion& shown)>;

// Halved copies of pictures (mip levels) for drawing them much smaller than
// they are: bilinear sampling alone would skip most pixels and alias, as
// browsers avoid with the same levels. Keyed by the picture's surface, which
// the cache holds a reference to, so that a picture let go by its owner
// meanwhile cannot leave its address, and its levels, to another.
class MipCache {
 public:
  // The picture halved `level` times (level ≥ 1).
  cairo_surface_t* level(cairo_surface_t* picture, int level);
  void clear() {
    levels_.clear();
    pictures_.clear();
  }

 private:
  std::map<std::pair<cairo_surface_t*, int>, Surface> levels_;
  std::map<cairo_surface_t*, Surface> pictures_;
};

class CairoPainter : public draw::Painter {
 public:
  // Neither is owned; fonts may be null, and then texts are left out.
  CairoPainter(cairo_t* cr, FontLibrary* fonts);

  void save() override;
  void restore() override;
  void translate(double x, double y) override;
  void rotate(double radians) override;
  void scale(double sx, double sy) override;
  void fill(const draw::Path& path, draw::Color color) override;
  void stroke(const draw::Path& path, const draw::Stroke& stroke) override;
  void clip(const draw::Path& path) override;
  void text(std::string_view utf8, double x, double y, const draw::TextStyle& style) override;
  void image(const draw::ImageRef& ref, double x, double y, double w, double h) override;
  void setAlpha(double alpha) override;
  void setShadow(const draw::Shadow& shadow) override;
  void setErasing(bool on) override;
  void beginLayer() override;
  void endLayer() override;
  // The advance width of one line as text() sets it, letter spacing after
  // every character included (as Canvas 2D's measureText reports it).
  double measureText(std::string_view utf8, const draw::TextStyle& style) override;

  // A picture may be a part of the whole one (native/picture_crop.h): it is
  // placed where that part lies in the whole.
  void setImages(ImageSource images) { images_ = std::move(images); }
  void setPictureSeen(PictureSeen seen) { seen_ = std::move(seen); }
  // Shares halved pictures across drawings (the painter keeps its own otherwise).
  void setMipCache(std::shared_ptr<MipCache> cache) { mips_ = std::move(cache); }
  // Keeps pictures as this drawing resamples them, for the next drawing of
  // the same side: one painter is one drawing.
  void setScaledPictures(std::shared_ptr<ScaledPictures> kept) {
    scaled_ = std::move(kept);
    if (scaled_) scaled_->begin();
  }

  cairo_t* context() const { return cr_; }

 private:
  // Canvas keeps alpha and shadow in its saved state; Cairo has neither.
  struct State {
    double alpha = 1;
    draw::Shadow shadow;  // offset and blur already in device pixels
  };
  void setPath(const draw::Path& path);
  // The part of a picture placed at x, y, w, h that the clip lets through.
  PictureRegion shownPart(double x, double y, double w, double h);
  // Fills the current path, with the shadow under it when one is set.
  void fillCurrent(draw::Color color);
  void shadowOfCurrent(double alpha);
  cairo_t* cr_;
  FontLibrary* fonts_;
  ImageSource images_;
  PictureSeen seen_;
  std::shared_ptr<MipCache> mips_ = std::make_shared<MipCache>();
  std::shared_ptr<ScaledPictures> scaled_;
  State state_;
  std::vector<State> saved_;
  std::vector<size_t> layers_;  // the depth of saved_ at each open layer's start
};

}  // namespace qf::native
