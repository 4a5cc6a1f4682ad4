#pragma once
// JPEG encoding of drawn surfaces for the export PDF: baseline, three
// components (YCbCr), 8 bits, the only kind the PDF writer embeds.
#include <cairo.h>

#include <cstdint>
#include <vector>

namespace qf::native {

// Encodes an ARGB32 surface composited over white (an export page has no
// transparency). `quality` is 1 … 100. Throws qf::Error when the surface is
// not ARGB32 or RGB24, or the encoder fails.
std::vector<std::uint8_t> encodeJpeg(cairo_surface_t* surface, int quality);

}  // namespace qf::native
