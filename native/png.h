#pragma once
// PNG files of ARGB32 surfaces, and the pixel comparison golden-image tests
// use: a share of differing pixels rather than exact bytes, since
// anti-aliasing moves by a level or two between library versions.
#include <cairo.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qf::native {

struct SurfaceFree {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceFree>;

// A new ARGB32 image surface, cleared to transparent.
Surface makeSurface(int width, int height);

// Throw qf::Error naming the path on failure. The file is written whole or
// not at all (native/files/replace_file.h), with the system's reason.
void writePng(cairo_surface_t* surface, const std::string& path);
Surface readPng(const std::string& path);
std::vector<uint8_t> encodePng(cairo_surface_t* surface);

struct ImageDiff {
  bool sameSize = false;
  long differing = 0;   // pixels with any channel off by more than the tolerance
  long total = 0;
  double share = 1;     // differing / total; 1 when the sizes differ
  int maxDelta = 0;     // largest channel difference seen
};

// Compares two ARGB32 surfaces channel by channel (premultiplied, as stored).
ImageDiff compareImages(cairo_surface_t* a, cairo_surface_t* b, int tolerance = 8);

// Where the two differ, for a person to look at: b faded to grey, every
// differing pixel in red. Null when the sizes differ.
Surface diffImage(cairo_surface_t* a, cairo_surface_t* b, int tolerance = 8);

// The colour of one pixel, unpremultiplied, as 0xAARRGGBB.
uint32_t pixelAt(cairo_surface_t* surface, int x, int y);

}  // namespace qf::native
