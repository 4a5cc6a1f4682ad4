#pragma once
// Photos drawn natively with their looks (render, export): full-resolution
// filtered copies, made when a side first draws a photo under a look and
// held (pinned) by that side until it is drawn, so a side never draws a copy
// that was let go. Sides drawn at once on several threads share the looks'
// prepared tables and each keep their own copies.
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "engine/draw/side_drawing.h"
#include "engine/looks/prepared_look.h"
#include "engine/looks/table_caches.h"
#include "native/cairo_painter.h"
#include "native/png.h"

namespace qf::native {

// The looks' tables, prepared once for every side and thread.
class PreparedLooks {
 public:
  // The stack's key, or empty when it is not in force.
  std::string prepare(const model::Look& stack);
  std::shared_ptr<const looks::PreparedLook> find(const std::string& key) const;

 private:
  mutable std::mutex lock_;
  looks::TableCaches tables_;
  std::map<std::string, std::shared_ptr<const looks::PreparedLook>> looks_;  // by stack key
};

// One side's filtered copies; they go with this object.
class FilteredPictures {
 public:
  FilteredPictures(ImageSource plain, PreparedLooks& looks) : plain_(std::move(plain)), looks_(looks) {}

  // Drawing options whose photos under a look name their filtered copies.
  draw::DrawOptions options(draw::DrawOptions base = {});
  // The pictures for a CairoPainter: filtered copies where the drawing asks
  // for a look, the plain pictures elsewhere.
  ImageSource source();

 private:
  ImageSource plain_;
  PreparedLooks& looks_;
  // By the plain picture (a photo may come at several scales) and stack key.
  std::map<std::pair<cairo_surface_t*, std::string>, Surface> copies_;
};

}  // namespace qf::native
