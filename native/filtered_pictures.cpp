#include "native/filtered_pictures.h"

#include "engine/looks/look_stack.h"
#include "native/look_surface.h"

namespace qf::native {

draw::DrawOptions FilteredPictures::options(draw::DrawOptions base) {
  base.lookKey = [this](const model::Look& stack, const std::string&) {
    const std::string key = looks::stackKey(stack);
    if (!looks_.count(key)) looks_[key] = looks::prepareLook(tables_, stack);
    return looks_[key] ? key : std::string();
  };
  return base;
}

ImageSource FilteredPictures::source() {
  return [this](const draw::ImageRef& ref) -> cairo_surface_t* {
    cairo_surface_t* plain = plain_(ref);
    if (ref.look.empty() || !plain) return plain;
    auto look = looks_.find(ref.look);
    if (look == looks_.end() || !look->second) return plain;
    auto& copy = copies_[{ref.id, ref.look}];
    if (!copy) {
      Surface made = makeSurface(cairo_image_surface_get_width(plain), cairo_image_surface_get_height(plain));
      cairo_t* cr = cairo_create(made.get());
      cairo_set_source_surface(cr, plain, 0, 0);
      cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
      cairo_paint(cr);
      cairo_destroy(cr);
      filterSurface(made.get(), *look->second, ref.id);
      copy = std::move(made);
    }
    return copy.get();
  };
}

}  // namespace qf::native
