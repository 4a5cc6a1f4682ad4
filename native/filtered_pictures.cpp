/*
 * Gives photos drawn under a look a filtered copy of their plain picture. The lookKey hook
 * prepares the stack's tables and answers a key; the picture source later finds the tables by that
 * key and filters once per plain picture and key. An empty key leaves the photo plain.
 */
#include "native/filtered_pictures.h"

#include "engine/looks/look_stack.h"
#include "native/look_surface.h"

namespace qf::native {

std::string PreparedLooks::prepare(const model::Look& stack) {
  const std::string key = looks::stackKey(stack);
  std::lock_guard<std::mutex> hold(lock_);
  auto it = looks_.find(key);
  // A look not in force is kept as null, so it is not prepared again. The lock guards tables_ too.
  if (it == looks_.end()) it = looks_.emplace(key, looks::prepareLook(tables_, stack)).first;
  return it->second ? key : std::string();
}

std::shared_ptr<const looks::PreparedLook> PreparedLooks::find(const std::string& key) const {
  std::lock_guard<std::mutex> hold(lock_);
  auto it = looks_.find(key);
  return it == looks_.end() ? nullptr : it->second;
}

draw::DrawOptions FilteredPictures::options(draw::DrawOptions base) {
  base.lookKey = [this](const model::Look& stack, const std::string&) { return looks_.prepare(stack); };
  return base;
}

ImageSource FilteredPictures::source() {
  return [this](const draw::ImageRef& ref, double w, double h) -> cairo_surface_t* {
    cairo_surface_t* plain = plain_(ref, w, h);
    if (ref.look.empty() || !plain) return plain;
    const auto look = looks_.find(ref.look);
    if (!look) return plain;
    auto& copy = copies_[{plain, ref.look}];
    if (!copy) {
      Surface made = makeSurface(cairo_image_surface_get_width(plain), cairo_image_surface_get_height(plain));
      cairo_t* cr = cairo_create(made.get());
      cairo_set_source_surface(cr, plain, 0, 0);
      // SOURCE copies the pixels with their alpha instead of blending them in.
      cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
      cairo_paint(cr);
      cairo_destroy(cr);
      filterSurface(made.get(), *look, ref.id);
      copy = std::move(made);
    }
    // copies_ owns the surface; the caller only borrows it.
    return copy.get();
  };
}

}  // namespace qf::native
