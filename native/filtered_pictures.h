#pragma once
// Photos drawn natively with their looks (render, export): full-resolution
// filtered copies, made when a side first draws a photo under a look and
// held (pinned) until the side is done, so a side never draws a copy that
// was let go.
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/draw/side_drawing.h"
#include "engine/looks/prepared_look.h"
#include "engine/looks/table_caches.h"
#include "native/cairo_painter.h"
#include "native/png.h"

namespace qf::native {

class FilteredPictures {
 public:
  explicit FilteredPictures(ImageSource plain) : plain_(std::move(plain)) {}

  // Drawing options whose photos under a look name their filtered copies.
  draw::DrawOptions options(draw::DrawOptions base = {});
  // The pictures for a CairoPainter: filtered copies where the drawing asks
  // for a look, the plain pictures elsewhere.
  ImageSource source();
  // The side is drawn: its copies are let go.
  void sideDone() { copies_.clear(); }

 private:
  ImageSource plain_;
  looks::TableCaches tables_;
  std::map<std::string, std::shared_ptr<const looks::PreparedLook>> looks_;  // by stack key
  std::map<std::pair<std::string, std::string>, Surface> copies_;            // by photo id and stack key
};

}  // namespace qf::native
