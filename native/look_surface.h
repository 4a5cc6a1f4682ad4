#pragma once
// Filtered copies of decoded photos for native drawing: a Cairo ARGB32
// surface (premultiplied BGRA) through a prepared look, in place.
#include <cairo.h>

#include <string>

#include "engine/looks/prepared_look.h"

namespace qf::native {

void filterSurface(cairo_surface_t* surface, const looks::PreparedLook& look, const std::string& photoId);

}  // namespace qf::native
